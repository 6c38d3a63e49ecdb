// The first CD drive, read digitally: audio tracks become 44.1 kHz stereo feeds.
#pragma once

#include <memory>

#include "sys/audio/PcmFeed.h"

namespace vexil::sys::audio {

enum class CdPlayMode { Continuous = 0, Once = 1, Looped = 2 };

class CdDrive {
public:
    // Nothing when there is no drive or its disc holds no audio track.
    static std::unique_ptr<CdDrive> open();
    ~CdDrive();
    CdDrive(const CdDrive&) = delete;
    CdDrive& operator=(const CdDrive&) = delete;

    // The track from its start: to its end, to the end of the disc, or repeated. Nothing for a
    // track that is not an audio track of the disc.
    std::unique_ptr<PcmFeed> play(int track, CdPlayMode mode);

private:
    explicit CdDrive(void* device) : device_(device) {}
    void* device_;  // CdIo_t
};

}  // namespace vexil::sys::audio
