/*
 * Turns sound files into 16-bit PCM, either as a feed read in pieces or decoded whole into memory.
 * The first twelve bytes choose the decoder: what resembles MPEG audio goes to libmpg123, the rest
 * to libsndfile. Both sit behind PcmFeed, so whole-file decoding drains either with one loop,
 * checks the frames received against the declared length, and mixes down last. Failures come back
 * as null or an empty optional, many leaving a reason through noteLoadFailure.
 */
#include "sys/audio/SoundFile.h"

#include <mpg123.h>
#include <sndfile.h>

#include <array>
#include <cstring>
#include <fstream>
#include <mutex>

#include "sys/LoadFailure.h"

namespace vexil::sys::audio {
namespace {

constexpr size_t kDecodeFrames = 4096;

class SndfileFeed final : public PcmFeed {
public:
    // Takes over the open handle, which the destructor closes.
    SndfileFeed(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}
    ~SndfileFeed() override { sf_close(file_); }
    int rate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    size_t read(int16_t* out, size_t frames) override {
        sf_count_t got = sf_readf_short(file_, out, sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }
    void rewind() override { sf_seek(file_, 0, SEEK_SET); }
    // Frames the header promises; 0 when it does not say.
    sf_count_t declaredFrames() const { return info_.frames == SF_COUNT_MAX ? 0 : info_.frames; }

private:
    SNDFILE* file_;
    SF_INFO info_;
};

class Mpg123Feed final : public PcmFeed {
public:
    Mpg123Feed(mpg123_handle* handle, long rate, int channels)
        : handle_(handle), rate_(int(rate)), channels_(channels) {}
    ~Mpg123Feed() override { mpg123_delete(handle_); }
    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    size_t read(int16_t* out, size_t frames) override {
        // mpg123 counts bytes, not frames: 4096 stereo frames are 16384 bytes.
        size_t wanted = frames * size_t(channels_) * sizeof(int16_t), filled = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        while (filled < wanted) {
            size_t done = 0;
            int result = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
            filled += done;
            // Announces an output format rather than an end, and can come without bytes, so it is
            // tested before the two checks that stop the loop.
            if (result == MPG123_NEW_FORMAT) continue;
            if (result != MPG123_OK) break;  // the end, or a stream it can't decode further
            // Success without progress would otherwise loop forever.
            if (done == 0) break;
        }
        return filled / (size_t(channels_) * sizeof(int16_t));
    }
    void rewind() override { mpg123_seek(handle_, 0, SEEK_SET); }
    // Frames the stream's header or size suggests; 0 when unknown.
    off_t declaredFrames() { return std::max<off_t>(mpg123_length(handle_), 0); }

private:
    mpg123_handle* handle_;
    int rate_;
    int channels_;
};

std::array<unsigned char, 12> firstBytes(const std::string& path) {
    // Zeroed so that a missing or very short file matches neither MPEG test and goes on to
    // libsndfile, whose open reports the failure.
    std::array<unsigned char, 12> bytes{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
}

// An ID3 tag or an MPEG audio frame header (sync bits, a layer, a valid bit-rate index).
bool looksLikeMpegAudio(const std::array<unsigned char, 12>& b) {
    if (std::memcmp(b.data(), "ID3", 3) == 0) return true;
    // FF FB 90 passes: the sync bits are set, the layer bits give 2 and the bit-rate index is 9.
    // FF F1, as AAC streams start, fails because its layer bits are zero.
    return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0 && (b[2] & 0xF0) != 0xF0;
}

// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// A RIFF WAVE file whose data chunk claims more bytes than the file holds.
bool waveDataCutShort(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const uint64_t size = uint64_t(file.tellg());
    unsigned char header[12];
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(header), 12)) return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
    uint64_t at = 12;
    unsigned char chunk[8];
    while (at + 8 <= size) {
        file.seekg(std::streamoff(at));
        if (!file.read(reinterpret_cast<char*>(chunk), 8)) return false;
        // Kept in 64 bits so that adding a length near 4 GiB to the offset can't wrap.
        uint64_t length = le32(chunk + 4);
        // With the data chunk at 36 and a length of 1000, the file needs 36 + 8 + 1000 = 1044
        // bytes.
        if (std::memcmp(chunk, "data", 4) == 0) return at + 8 + length > size;
        // RIFF pads odd chunks to an even size: a length of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);
    }
    return false;
}

std::unique_ptr<Mpg123Feed> openMpegAudio(const std::string& path) {
    static std::once_flag initialised;
    // The library is set up once per process, even when several threads open files together.
    std::call_once(initialised, [] { mpg123_init(); });
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return nullptr;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
        noteLoadFailure(std::string("MPEG audio: ") + mpg123_strerror(handle));
        mpg123_delete(handle);
        return nullptr;
    }
    // mpg123_format only adds to the accepted formats, so the list is emptied first. What remains
    // matches the int16_t buffers and the rate and channels the feed reports.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
    return std::make_unique<Mpg123Feed>(handle, rate, channels);
}

std::unique_ptr<SndfileFeed> openWithSndfile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // No handle exists after a failed open; a null one asks for the library's last open error.
        noteLoadFailure(sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileFeed>(file, info);
}

// Grows by a full block, then trims to what arrived; a short read ends it. 10000 frames arrive as
// 4096, 4096 and 1808, while exactly 8192 take a third, empty read.
std::vector<int16_t> readAll(PcmFeed& feed) {
    std::vector<int16_t> samples;
    const size_t channels = size_t(feed.channels());
    for (;;) {
        size_t used = samples.size();
        samples.resize(used + kDecodeFrames * channels);
        size_t got = feed.read(samples.data() + used, kDecodeFrames);
        samples.resize(used + got * channels);
        if (got < kDecodeFrames) return samples;
    }
}

// Averages in place: frame f is written at index f, never ahead of the samples still to be read.
// The 32-bit sum holds what 16 bits can't: 30000 and 20000 add to 50000 and give 25000.
void mixDownToMono(Pcm& pcm) {
    if (pcm.channels == 1) return;
    const size_t frames = pcm.frames(), channels = size_t(pcm.channels);
    for (size_t f = 0; f < frames; ++f) {
        int32_t sum = 0;
        for (size_t c = 0; c < channels; ++c) sum += pcm.samples[f * channels + c];
        pcm.samples[f] = int16_t(sum / int32_t(channels));
    }
    pcm.samples.resize(frames);
    pcm.channels = 1;
}

std::nullopt_t cutShort() {
    noteLoadFailure("the sound data is cut short");
    return std::nullopt;
}

}  // namespace

std::unique_ptr<PcmFeed> openSoundFile(const std::string& path) {
    if (looksLikeMpegAudio(firstBytes(path))) return openMpegAudio(path);
    return openWithSndfile(path);
}

std::optional<Pcm> decodeSoundFile(const std::string& path, bool mono) {
    Pcm pcm;
    if (looksLikeMpegAudio(firstBytes(path))) {
        auto feed = openMpegAudio(path);
        if (!feed) return std::nullopt;
        const off_t declared = feed->declaredFrames();
        pcm = {feed->rate(), feed->channels(), readAll(*feed)};
        // Encoder delay and padding make the count differ slightly; a cut file lacks far more.
        if (declared > 0 && double(pcm.frames()) < 0.99 * double(declared)) return cutShort();
    } else {
        // Judged from the chunk headers, so a cut WAVE file is refused before any decoding.
        if (waveDataCutShort(path)) return cutShort();
        auto feed = openWithSndfile(path);
        if (!feed) return std::nullopt;
        const sf_count_t declared = feed->declaredFrames();
        pcm = {feed->rate(), feed->channels(), readAll(*feed)};
        // No tolerance here, unlike MPEG audio: a single missing frame refuses the file.
        if (declared > 0 && sf_count_t(pcm.frames()) < declared) return cutShort();
    }
    // Still needed after the length checks, which let a declared length of 0 through.
    if (pcm.frames() == 0) {
        noteLoadFailure("no sound in the file");
        return std::nullopt;
    }
    if (mono) mixDownToMono(pcm);
    return pcm;
}

}  // namespace vexil::sys::audio
