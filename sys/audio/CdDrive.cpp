/*
 * Turns the audio tracks of a disc into PCM by reading raw sectors through libcdio. `open` keeps a
 * drive only if its disc has an audio track, and `play` turns a track and a mode into a range of
 * sectors for a feed, which reads them one at a time as frames are asked for. Drive and feeds
 * share one device handle that the drive alone destroys, so it must outlive its feeds.
 */
#include "sys/audio/CdDrive.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <cstring>

namespace vexil::sys::audio {
namespace {

constexpr size_t kFramesPerSector = CDIO_CD_FRAMESIZE_RAW / 4;

class CdTrackFeed final : public PcmFeed {
public:
    CdTrackFeed(CdIo_t* device, lsn_t first, lsn_t end, bool looped)
        : device_(device), first_(first), end_(end), next_(first), looped_(looped) {}
    int rate() const override { return 44100; }
    int channels() const override { return 2; }
    // Requests need not match the sector size, so the unread rest of a sector is kept for the next
    // call. Asked for 1000 frames at the start, it copies 588, then 412 of the next sector, and
    // leaves 176 held.
    size_t read(int16_t* out, size_t frames) override {
        size_t done = 0;
        while (done < frames) {
            if (held_ == used_ && !readSector()) break;
            size_t take = std::min(frames - done, held_ - used_);
            std::memcpy(out + done * 2, sector_ + used_ * 2, take * 4);
            used_ += take;
            done += take;
        }
        return done;
    }
    void rewind() override {
        next_ = first_;
        held_ = used_ = 0;
    }

private:
    bool readSector() {
        if (next_ >= end_) {
            if (!looped_) return false;
            next_ = first_;
        }
        // A failed read looks like the end to the caller. `next_` has not moved on, so a later
        // call tries the same sector again.
        if (cdio_read_audio_sectors(device_, sector_, next_, 1) != DRIVER_OP_SUCCESS) return false;
        ++next_;
        held_ = kFramesPerSector;
        used_ = 0;
        return true;
    }

    CdIo_t* device_;
    lsn_t first_, end_, next_;
    bool looped_;
    int16_t sector_[CDIO_CD_FRAMESIZE_RAW / 2];
    size_t held_ = 0, used_ = 0;
};

bool isAudioTrack(CdIo_t* device, track_t track) { return cdio_get_track_format(device, track) == TRACK_FORMAT_AUDIO; }

}  // namespace

std::unique_ptr<CdDrive> CdDrive::open() {
    cdio_loglevel_default = CDIO_LOG_ERROR;
    CdIo_t* device = cdio_open(nullptr, DRIVER_DEVICE);
    if (!device) return nullptr;
    track_t first = cdio_get_first_track_num(device), last = cdio_get_last_track_num(device);
    bool hasAudio = false;
    if (first != CDIO_INVALID_TRACK && last != CDIO_INVALID_TRACK)
        for (track_t t = first; t <= last && !hasAudio; ++t) hasAudio = isAudioTrack(device, t);
    if (!hasAudio) {
        cdio_destroy(device);
        return nullptr;
    }
    return std::unique_ptr<CdDrive>(new CdDrive(device));
}

CdDrive::~CdDrive() { cdio_destroy(static_cast<CdIo_t*>(device_)); }

std::unique_ptr<PcmFeed> CdDrive::play(int track, CdPlayMode mode) {
    auto* device = static_cast<CdIo_t*>(device_);
    track_t first = cdio_get_first_track_num(device), last = cdio_get_last_track_num(device);
    if (track < int(first) || track > int(last) || !isAudioTrack(device, track_t(track))) return nullptr;
    lsn_t start = cdio_get_track_lsn(device, track_t(track));
    track_t endTrack = track_t(track);
    // Takes in the audio tracks that follow directly: with audio in 2 to 4 and data in 5, track 2
    // plays to the end of 4.
    if (mode == CdPlayMode::Continuous)
        while (endTrack < last && isAudioTrack(device, track_t(endTrack + 1))) ++endTrack;
    // The library gives the last sector itself, while the feed's `end_` is one past it.
    lsn_t end = cdio_get_track_last_lsn(device, endTrack) + 1;
    if (start == CDIO_INVALID_LSN || end <= start) return nullptr;
    return std::make_unique<CdTrackFeed>(device, start, end, mode == CdPlayMode::Looped);
}

}  // namespace vexil::sys::audio
