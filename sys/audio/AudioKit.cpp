/*
 * Plays samples, streams, module songs and CD tracks through OpenAL, on a device, into a WAV file
 * named by VEXIL_AUDIO_CAPTURE, or into the caller's buffer. The public methods share one State
 * behind a mutex and turn a ChannelIndex into a Channel, ignoring stale ones. Samples play from
 * static buffers; the other kinds pull PCM from a feed through a StreamingSource, which needs
 * regular service() calls. Those come from a thread in device mode, from catchUp() in capture mode
 * and from render() in loopback mode.
 */
#include "sys/audio/AudioKit.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <numbers>
#include <thread>

#include "sys/audio/ModuleFile.h"
#include "sys/audio/OpenAlDevice.h"
#include "sys/audio/SoundFile.h"
#include "sys/audio/StreamingSource.h"

namespace vexil::sys::audio {

class KitSample {
public:
    // The whole sample, or just its left half when rightBuffer is set.
    ALuint buffer = 0;
    ALuint rightBuffer = 0;  // flat mono samples: the left and right halves of a stereo pair
    int rate = 0;
    bool threeD = false;
    bool loop = false;
    // play() copies these into the channel, so a change affects later playbacks and not running
    // ones.
    SampleDefaults defaults;
};

// The streamer is declared after the feed and so destroyed before it: the feed outlives the player
// that was started on it.
class KitStream {
public:
    std::unique_ptr<PcmFeed> feed;
    StreamingSource streamer;
    // The index of the last playback, -1 for none. It can be stale, so it has to go through
    // State::channel().
    ChannelIndex channel = -1;
};

// A song has a source of its own outside the channel table, so it takes up no channel and claim()
// can't reassign it.
class KitSong {
public:
    std::unique_ptr<PcmFeed> feed;
    ALuint source = 0;
    StreamingSource streamer;
};

namespace {

// The most frames rendered between two service() calls.
constexpr int kSliceFrames = 1024;
constexpr int kSlotBits = 5;  // 32 channels
// An index holds the slot in its low 5 bits and the generation in the 26 above. The largest, (2^26
// - 1) * 32 + 31, is 2^31 - 1, so no valid index is negative.
constexpr uint32_t kGenerationLimit = 1u << (31 - kSlotBits);
constexpr auto kServicePeriod = std::chrono::milliseconds(20);

// Says what moves time forward: the sound device, the wall clock, or the caller of render().
enum class Output { Device, Capture, Loopback };

struct Channel {
    ALuint source = 0;
    ALuint partner = 0;  // the right-hand source of a flat mono sample
    bool paired = false;
    int32_t volume = 255;
    int32_t pan = 128;
    uint32_t generation = 0;
    KitSample* sample = nullptr;
    // Set while the channel belongs to a stream, whose streamer then decides whether the channel
    // is busy.
    KitStream* stream = nullptr;
    // The rate of the data being played, by which setFrequency() divides to get a pitch.
    int rate = AudioKit::kMixRate;
    bool threeD = false;
    bool pendingStart = false;  // played paused and never started
};

float toGain(int32_t volume) { return std::clamp(float(volume) / 255.0f, 0.0f, 1.0f); }

// Equal-power pan law: 0 only left, 255 only right.
std::array<float, 2> panGains(int32_t pan) {
    // The squares of the two gains add up to 1, so loudness stays even across the range. Pan 128
    // gives about 0.705 left and 0.709 right.
    float angle = std::clamp(float(pan) / 255.0f, 0.0f, 1.0f) * std::numbers::pi_v<float> / 2.0f;
    // At pan 255 rounding can leave the cosine just below zero, and OpenAL rejects negative gains.
    return {std::max(std::cos(angle), 0.0f), std::max(std::sin(angle), 0.0f)};
}

// A mono sample as two stereo buffers, one holding it on the left and one on the right.
std::array<std::vector<int16_t>, 2> splitSides(const std::vector<int16_t>& mono) {
    std::array<std::vector<int16_t>, 2> sides{std::vector<int16_t>(mono.size() * 2),
                                              std::vector<int16_t>(mono.size() * 2)};
    // Frames are interleaved left, right: mono {a, b} becomes {a, 0, b, 0} and {0, a, 0, b}.
    for (size_t i = 0; i < mono.size(); ++i) {
        sides[0][2 * i] = mono[i];
        sides[1][2 * i + 1] = mono[i];
    }
    return sides;
}

// Left-handed engine space to OpenAL's right-handed space.
std::array<float, 3> toAl(const Vec3& v) { return {v.x, v.y, -v.z}; }

}  // namespace

struct AudioKit::State {
    OpenAlDevice device;
    Output output = Output::Device;
    std::mutex mutex;

    std::array<Channel, kChannelCount> channels;
    // Lists keep their elements in place, so the pointers given to callers hold until the element
    // is removed.
    std::list<KitSample> samples;
    std::list<KitStream> streams;
    std::list<KitSong> songs;
    // Kept for 3D samples that start later; set3dFactors() also applies it to the channels already
    // in use.
    float rolloff = 1.0f;

    std::unique_ptr<CdDrive> cdDrive;
    // Set by the first cdPlay(), so a machine without a drive is searched only once.
    bool cdLookedFor = false;
    CdPlayMode cdMode = CdPlayMode::Once;
    std::unique_ptr<PcmFeed> cdFeed;
    ALuint cdSource = 0;
    std::unique_ptr<StreamingSource> cdStreamer;
    float cdGain = 1.0f;

    // Capture: the wave file and the frames written since the kit opened.
    SNDFILE* capture = nullptr;
    std::chrono::steady_clock::time_point started;
    uint64_t capturedFrames = 0;

    // Device output: the thread that keeps streams fed.
    std::thread servicer;
    std::condition_variable stopService;
    bool closing = false;

    ~State() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        stopService.notify_all();
        // Joined without holding the mutex, which the thread must take again before it can see
        // `closing` and leave.
        if (servicer.joinable()) servicer.join();
        if (!device) return;
        // Writes the sound due up to this moment while the sources are still playing.
        if (output == Output::Capture) catchUp();
        // OpenAL refuses to delete a buffer that a source still holds. So the streamers stop
        // first, then the sources are emptied and deleted, then the sample buffers go, and the
        // device closes after the last OpenAL call.
        for (auto& song : songs) song.streamer.stop();
        for (auto& stream : streams) stream.streamer.stop();
        cdStreamer.reset();
        for (auto& channel : channels) {
            for (ALuint source : {channel.source, channel.partner}) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
        }
        for (auto& song : songs) alDeleteSources(1, &song.source);
        songs.clear();
        streams.clear();
        if (cdSource) alDeleteSources(1, &cdSource);
        for (auto& sample : samples) {
            alDeleteBuffers(1, &sample.buffer);
            if (sample.rightBuffer) alDeleteBuffers(1, &sample.rightBuffer);
        }
        device.close();
        if (capture) sf_close(capture);
    }

    bool init() {
        for (auto& channel : channels) {
            alGenSources(1, &channel.source);
            // Made up front, so that playing a paired sample never has to create a source.
            alGenSources(1, &channel.partner);
            if (alGetError() != AL_NO_ERROR) return false;
        }
        alGenSources(1, &cdSource);
        cdStreamer = std::make_unique<StreamingSource>();
        makeFlat(cdSource);
        // Gain is reference / (reference + rolloff * (distance - reference)), and 1 inside the
        // reference distance. With the reference of 1 that play() sets and a rolloff of 1, a sound
        // at distance 4 has gain 0.25.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return alGetError() == AL_NO_ERROR;
    }

    // Rendering up to now before the caller changes anything puts the change at its right time in
    // the captured file. The caller must keep the returned lock for as long as it uses the State.
    std::unique_lock<std::mutex> enter() {
        std::unique_lock lock(mutex);
        if (output == Output::Capture) catchUp();
        return lock;
    }

    // Walks the lists that other calls change, so the mutex must be held once the kit is in use.
    void service() {
        for (auto& stream : streams) stream.streamer.service();
        for (auto& song : songs) song.streamer.service();
        if (cdStreamer) cdStreamer->service();
    }

    // Renders the frames the wall clock says have played since the last call.
    void catchUp() {
        auto elapsed = std::chrono::steady_clock::now() - started;
        // Counted from the opening time rather than from the last call, so rounding errors don't
        // add up.
        uint64_t due = uint64_t(std::chrono::duration<double>(elapsed).count() * kMixRate);
        std::array<int16_t, kSliceFrames * 2> slice;
        while (capturedFrames < due) {
            // With 2500 frames due the slices are 1024, 1024 and 452.
            int frames = int(std::min<uint64_t>(kSliceFrames, due - capturedFrames));
            // Refilling before each slice keeps the streams' queues from running dry during a long
            // catch-up.
            service();
            device.render(slice.data(), frames);
            sf_writef_short(capture, slice.data(), frames);
            capturedFrames += uint64_t(frames);
        }
    }

    void runServicer() {
        // Waiting releases the mutex, which lets other calls in between two rounds of service.
        std::unique_lock lock(mutex);
        while (!stopService.wait_for(lock, kServicePeriod, [this] { return closing; })) service();
    }

    Channel* channel(ChannelIndex index) {
        if (index < 0) return nullptr;
        // The mask picks the slot only because kChannelCount is a power of two; it has to agree
        // with kSlotBits.
        Channel& c = channels[size_t(index) & (kChannelCount - 1)];
        // Index 67 is slot 3 in generation 2. Once claim() gives slot 3 out again its generation
        // is 3, and 67 yields null.
        return c.generation == uint32_t(index) >> kSlotBits ? &c : nullptr;
    }

    bool busy(Channel& c) {
        if (c.stream) return !c.stream->streamer.finished();
        // OpenAL doesn't report a source that was never started as playing or paused, so without
        // this claim() would give the channel away.
        if (c.pendingStart) return true;
        ALint state = 0;
        alGetSourcei(c.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    // Stops both sources of a channel and detaches its sample.
    static void silence(Channel& c) {
        for (ALuint source : {c.source, c.partner}) {
            // OpenAL doesn't allow changing the buffer of a playing or paused source, so the stop
            // has to come first.
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        c.sample = nullptr;
        c.paired = false;
        c.pendingStart = false;
    }

    // Takes the lowest free channel for a new playback; its old index goes stale.
    ChannelIndex claim() {
        for (size_t slot = 0; slot < channels.size(); ++slot) {
            Channel& c = channels[slot];
            if (busy(c)) continue;
            // A finished stream stays attached until its channel is needed. The KitStream itself
            // lives on and can be played again.
            if (c.stream) {
                c.stream->streamer.stop();
                c.stream->channel = -1;
            }
            silence(c);
            c.stream = nullptr;
            // Wraps to 1, not 0, so an index that was given out is at least 32.
            c.generation = c.generation + 1 < kGenerationLimit ? c.generation + 1 : 1;
            return ChannelIndex(c.generation << kSlotBits | slot);
        }
        return -1;
    }

    // A source heard as it is: stereo data goes straight to the left and right outputs.
    static void makeFlat(ALuint source) {
        // Direct channels affect stereo data only. Mono data is placed by its position, which
        // below is straight ahead of the listener.
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        // Together with the zero rolloff this makes the source independent of where the listener
        // is.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_PITCH, 1.0f);
        alSourcef(source, AL_GAIN, 1.0f);
    }

    // A flat channel sits on a half circle in front of the listener: 0 left, 255 right.
    static void placePan(ALuint source, int32_t pan) {
        // Pan 191 gives a side of about 0.498 and a depth of about -0.867, still at distance 1.
        // The clamp also keeps the square root's argument from going negative.
        float side = std::clamp((float(pan) - 127.5f) / 127.5f, -1.0f, 1.0f);
        alSource3f(source, AL_POSITION, side, 0.0f, -std::sqrt(1.0f - side * side));
    }

    void setFrequency(Channel& c, int32_t hertz) {
        // Data recorded at 44100 Hz and played at 22050 gets pitch 0.5, an octave lower. Negative
        // rates count as 0.
        const float pitch = std::max(float(hertz), 0.0f) / float(c.rate);
        alSourcef(c.source, AL_PITCH, pitch);
        // Both halves must run at the same speed or they drift apart.
        if (c.paired) alSourcef(c.partner, AL_PITCH, pitch);
    }

    // Volume, and the pan of a paired channel, as the gains of its sources.
    static void applyGains(Channel& c) {
        const float gain = toGain(c.volume);
        // An unpaired channel has no pan in its gain; setPan() moves its source instead.
        if (!c.paired) {
            alSourcef(c.source, AL_GAIN, gain);
            return;
        }
        auto [left, right] = panGains(c.pan);
        alSourcef(c.source, AL_GAIN, gain * left);
        alSourcef(c.partner, AL_GAIN, gain * right);
    }

    static void playAll(Channel& c) {
        const ALuint sources[2] = {c.source, c.partner};
        // One call starts both sources together, so the two halves of a pair stay in step.
        alSourcePlayv(c.paired ? 2 : 1, sources);
    }
};

AudioKit::AudioKit(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here because unique_ptr needs the complete State to delete it.
AudioKit::~AudioKit() = default;

std::unique_ptr<AudioKit> AudioKit::open() {
    auto state = std::make_unique<State>();
    const char* capturePath = std::getenv("VEXIL_AUDIO_CAPTURE");
    if (capturePath && *capturePath) {
        SF_INFO info{};
        info.samplerate = kMixRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        state->capture = sf_open(capturePath, SFM_WRITE, &info);
        if (!state->capture) return nullptr;
        state->device = openLoopbackDevice(kMixRate);
        state->output = Output::Capture;
    } else {
        state->device = openPlaybackDevice(kMixRate);
    }
    if (!state->device || !state->init()) return nullptr;
    // The zero point from which catchUp() measures the frames due.
    state->started = std::chrono::steady_clock::now();
    // The thread holds a plain pointer to the State. Moving the unique_ptr leaves the State where
    // it is, and its destructor joins the thread before any member goes.
    if (state->output == Output::Device) state->servicer = std::thread([s = state.get()] { s->runServicer(); });
    return std::unique_ptr<AudioKit>(new AudioKit(std::move(state)));
}

std::unique_ptr<AudioKit> AudioKit::openLoopback() {
    auto state = std::make_unique<State>();
    state->device = openLoopbackDevice(kMixRate);
    // No thread is started: in this mode streams are served, and time passes, only inside
    // render().
    state->output = Output::Loopback;
    if (!state->device || !state->init()) return nullptr;
    return std::unique_ptr<AudioKit>(new AudioKit(std::move(state)));
}

void AudioKit::render(int16_t* out, size_t frames) {
    std::lock_guard lock(state_->mutex);
    // In the other modes the buffer is left untouched.
    if (state_->output != Output::Loopback) return;
    while (frames > 0) {
        int slice = int(std::min<size_t>(frames, kSliceFrames));
        state_->service();
        state_->device.render(out, slice);
        // Each frame is two values, left and right.
        out += slice * 2;
        frames -= size_t(slice);
    }
}

// Samples

KitSample* AudioKit::loadSample(const std::string& file, bool threeD) {
    auto pcm = decodeSoundFile(file, threeD);  // decoding needs no lock
    if (!pcm) return nullptr;
    auto lock = state_->enter();
    KitSample sample;
    auto upload = [&](ALuint& buffer, const std::vector<int16_t>& data, ALenum format) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, format, data.data(), ALsizei(data.size() * sizeof(int16_t)), pcm->rate);
    };
    // A source with direct channels ignores its position, so flat mono data is split in two and
    // panned by the gains of its halves.
    if (!threeD && pcm->channels == 1) {
        auto sides = splitSides(pcm->samples);
        upload(sample.buffer, sides[0], AL_FORMAT_STEREO16);
        upload(sample.rightBuffer, sides[1], AL_FORMAT_STEREO16);
    } else {
        upload(sample.buffer, pcm->samples, pcm->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    }
    // OpenAL keeps the first error until it is read, so one check covers all the uploads above.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &sample.buffer);
        if (sample.rightBuffer) alDeleteBuffers(1, &sample.rightBuffer);
        return nullptr;
    }
    sample.rate = pcm->rate;
    sample.threeD = threeD;
    sample.defaults.frequency = pcm->rate;
    return &state_->samples.emplace_back(sample);
}

SampleDefaults AudioKit::sampleDefaults(const KitSample* sample) const { return sample->defaults; }

void AudioKit::setSampleDefaults(KitSample* sample, const SampleDefaults& defaults) {
    auto lock = state_->enter();
    sample->defaults = defaults;
}

void AudioKit::setSampleLoop(KitSample* sample, bool loop) {
    auto lock = state_->enter();
    sample->loop = loop;
}

void AudioKit::freeSample(KitSample* sample) {
    auto lock = state_->enter();
    for (auto& c : state_->channels) {
        // A channel keeps its sample after the sound has ended, so idle channels are emptied too;
        // otherwise the buffers below could not be deleted.
        if (c.sample == sample) State::silence(c);
    }
    alDeleteBuffers(1, &sample->buffer);
    if (sample->rightBuffer) alDeleteBuffers(1, &sample->rightBuffer);
    state_->samples.remove_if([sample](const KitSample& s) { return &s == sample; });
}

ChannelIndex AudioKit::play(KitSample* sample, bool paused) {
    auto lock = state_->enter();
    ChannelIndex index = state_->claim();
    if (index < 0) return -1;
    // claim() has just set this generation, so the look-up can't give null.
    Channel& c = *state_->channel(index);
    c.sample = sample;
    c.rate = sample->rate;
    c.threeD = sample->threeD;
    c.paired = sample->rightBuffer != 0;
    c.volume = sample->defaults.volume;
    c.pan = sample->defaults.pan;
    const ALuint source = c.source;
    if (sample->threeD) {
        // Channels are reused, so the settings that makeFlat() may have left on the source are
        // undone.
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_FALSE);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(source, AL_ROLLOFF_FACTOR, state_->rolloff);
        alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
        // The sound sits at the world's origin until set3d() moves it.
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    } else {
        State::makeFlat(source);
        if (c.paired) State::makeFlat(c.partner);
    }
    alSourcei(source, AL_BUFFER, ALint(sample->buffer));
    if (c.paired) alSourcei(c.partner, AL_BUFFER, ALint(sample->rightBuffer));
    // Set on both sources in either case, so nothing is left over from an earlier playback.
    for (ALuint s : {c.source, c.partner}) alSourcei(s, AL_LOOPING, sample->loop ? AL_TRUE : AL_FALSE);
    // This and applyGains() read the rate, volume, pan and paired flag, which must be filled in by
    // now.
    state_->setFrequency(c, sample->defaults.frequency);
    State::applyGains(c);
    if (paused) {
        // Lets the caller set position, volume or pan before anything is heard; setPaused(false)
        // then starts the sound.
        c.pendingStart = true;
    } else {
        State::playAll(c);
    }
    return index;
}

// Channels

void AudioKit::stop(ChannelIndex index) {
    auto lock = state_->enter();
    Channel* c = state_->channel(index);
    if (!c) return;
    if (c->stream) c->stream->streamer.stop();
    // Otherwise a sample that was played paused would go on counting as busy. The index stays
    // valid until claim() reuses the slot.
    c->pendingStart = false;
    alSourceStop(c->source);
    alSourceStop(c->partner);
}

void AudioKit::setPaused(ChannelIndex index, bool paused) {
    auto lock = state_->enter();
    Channel* c = state_->channel(index);
    if (!c) return;
    if (c->stream) {
        c->stream->streamer.setPaused(paused);
        return;
    }
    ALint state = 0;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    const ALuint sources[2] = {c->source, c->partner};
    if (paused && state == AL_PLAYING) alSourcePausev(c->paired ? 2 : 1, sources);
    // A sound that has ended is neither paused nor pending, so unpausing it doesn't play it again
    // from the start.
    if (!paused && (state == AL_PAUSED || c->pendingStart)) {
        c->pendingStart = false;
        State::playAll(*c);
    }
}

void AudioKit::setFrequency(ChannelIndex index, int32_t hertz) {
    auto lock = state_->enter();
    if (Channel* c = state_->channel(index)) state_->setFrequency(*c, hertz);
}

void AudioKit::setVolume(ChannelIndex index, int32_t volume) {
    auto lock = state_->enter();
    Channel* c = state_->channel(index);
    if (!c) return;
    // Remembered because setPan() on a paired channel works out both gains from it again.
    c->volume = volume;
    State::applyGains(*c);
}

void AudioKit::setPan(ChannelIndex index, int32_t pan) {
    auto lock = state_->enter();
    Channel* c = state_->channel(index);
    // The position of a 3D channel belongs to set3d().
    if (!c || c->threeD) return;
    c->pan = pan;
    if (c->paired) {
        State::applyGains(*c);
    } else {
        State::placePan(c->source, pan);  // mono streams; stereo ones keep their sides
    }
}

bool AudioKit::isPlaying(ChannelIndex index) {
    auto lock = state_->enter();
    Channel* c = state_->channel(index);
    return c && state_->busy(*c);
}

void AudioKit::set3d(ChannelIndex index, const Vec3& position, const Vec3& velocity) {
    auto lock = state_->enter();
    Channel* c = state_->channel(index);
    if (!c || !c->threeD) return;
    alSourcefv(c->source, AL_POSITION, toAl(position).data());
    alSourcefv(c->source, AL_VELOCITY, toAl(velocity).data());
}

// 3D sound

void AudioKit::set3dFactors(float rolloff, float doppler, float distance) {
    auto lock = state_->enter();
    state_->rolloff = std::max(rolloff, 0.0f);
    for (auto& c : state_->channels)
        if (c.threeD) alSourcef(c.source, AL_ROLLOFF_FACTOR, state_->rolloff);
    alDopplerFactor(std::max(doppler, 0.0f));
    // Units per metre: velocities are in units per second, so sound travels that much faster.
    if (distance > 0.0f) alSpeedOfSound(343.3f * distance);
}

void AudioKit::setListener(const Vec3& position, const Vec3& velocity, const Vec3& forward, const Vec3& up) {
    auto lock = state_->enter();
    alListenerfv(AL_POSITION, toAl(position).data());
    alListenerfv(AL_VELOCITY, toAl(velocity).data());
    // Directions are mirrored like positions, so left and right stay correct. OpenAL expects
    // forward, then up, in one array.
    auto f = toAl(forward), u = toAl(up);
    const float orientation[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
    alListenerfv(AL_ORIENTATION, orientation);
}

// Streams

KitStream* AudioKit::openStream(const std::string& file) { return openStream(openSoundFile(file)); }

KitStream* AudioKit::openStream(std::unique_ptr<PcmFeed> feed) {
    // Also covers the overload above: a file that gives no feed ends in null here.
    if (!feed) return nullptr;
    auto lock = state_->enter();
    KitStream& stream = state_->streams.emplace_back();
    stream.feed = std::move(feed);
    return &stream;
}

ChannelIndex AudioKit::playStream(KitStream* stream) {
    auto lock = state_->enter();
    // A stream has a single streamer, so a playback still attached to a channel is ended before a
    // new one starts.
    if (Channel* old = state_->channel(stream->channel); old && old->stream == stream) {
        stream->streamer.stop();
        // Left in place, the old slot would take the new playback for its own if claim() chooses
        // another slot.
        old->stream = nullptr;
    }
    stream->channel = -1;
    ChannelIndex index = state_->claim();
    if (index < 0) return -1;
    Channel& c = *state_->channel(index);
    State::makeFlat(c.source);
    // A looping source repeats its queue and never marks buffers as processed, so a loop flag left
    // by a sample must go.
    alSourcei(c.source, AL_LOOPING, AL_FALSE);
    c.stream = stream;
    // These match the full gain and centre position that makeFlat() has just set.
    c.volume = 255;
    c.pan = 128;
    c.rate = stream->feed->rate();
    c.threeD = false;
    stream->feed->rewind();
    stream->streamer.start(c.source, *stream->feed, false);
    stream->channel = index;
    return index;
}

void AudioKit::stopStream(KitStream* stream) {
    auto lock = state_->enter();
    stream->streamer.stop();
    // The slot may have passed to another sound since, whose owner must stay attached.
    if (Channel* c = state_->channel(stream->channel); c && c->stream == stream) c->stream = nullptr;
    stream->channel = -1;
}

void AudioKit::closeStream(KitStream* stream) {
    // Called before the lock is taken, because stopStream() takes the same non-recursive mutex
    // itself.
    stopStream(stream);
    auto lock = state_->enter();
    state_->streams.remove_if([stream](const KitStream& s) { return &s == stream; });
}

// Songs

KitSong* AudioKit::loadSong(const std::string& file) {
    // Opened before locking, so that reading the file doesn't hold up the servicer or other calls.
    auto feed = openModuleFile(file);
    if (!feed) return nullptr;
    auto lock = state_->enter();
    KitSong& song = state_->songs.emplace_back();
    song.feed = std::move(feed);
    alGenSources(1, &song.source);
    State::makeFlat(song.source);
    return &song;
}

void AudioKit::playSong(KitSong* song) {
    auto lock = state_->enter();
    song->feed->rewind();
    song->streamer.start(song->source, *song->feed, false);
}

void AudioKit::stopSong(KitSong* song) {
    auto lock = state_->enter();
    song->streamer.stop();
}

void AudioKit::freeSong(KitSong* song) {
    auto lock = state_->enter();
    // The streamer stops before its source is deleted and before the removal destroys the feed.
    song->streamer.stop();
    alDeleteSources(1, &song->source);
    state_->songs.remove_if([song](const KitSong& s) { return &s == song; });
}

void AudioKit::setSongPaused(KitSong* song, bool paused) {
    auto lock = state_->enter();
    song->streamer.setPaused(paused);
}

void AudioKit::setSongVolume(KitSong* song, int32_t volume) {
    auto lock = state_->enter();
    alSourcef(song->source, AL_GAIN, toGain(volume));
}

bool AudioKit::songFinished(KitSong* song) {
    auto lock = state_->enter();
    return song->streamer.finished();
}

// CD

void AudioKit::cdSetPlayMode(CdPlayMode mode) {
    auto lock = state_->enter();
    state_->cdMode = mode;
}

void AudioKit::cdPlay(int32_t track) {
    auto lock = state_->enter();
    if (!state_->cdLookedFor) {
        state_->cdLookedFor = true;
        state_->cdDrive = CdDrive::open();
    }
    if (!state_->cdDrive) return;
    // Must come first: the next line destroys the feed that the streamer was started on.
    state_->cdStreamer->stop();
    state_->cdFeed = state_->cdDrive->play(track, state_->cdMode);
    if (!state_->cdFeed) return;
    alSourcef(state_->cdSource, AL_GAIN, state_->cdGain);
    state_->cdStreamer->start(state_->cdSource, *state_->cdFeed, false);
}

void AudioKit::cdStop() {
    auto lock = state_->enter();
    state_->cdStreamer->stop();
    // Released only after the streamer has stopped using it.
    state_->cdFeed.reset();
}

void AudioKit::cdSetPaused(bool paused) {
    auto lock = state_->enter();
    state_->cdStreamer->setPaused(paused);
}

void AudioKit::cdSetVolume(int32_t volume) {
    auto lock = state_->enter();
    // Kept as well as applied, since cdPlay() sets the gain again for each track.
    state_->cdGain = toGain(volume);
    alSourcef(state_->cdSource, AL_GAIN, state_->cdGain);
}

}  // namespace vexil::sys::audio
