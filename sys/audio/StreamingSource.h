// Plays a feed on an OpenAL source through a small ring of queued buffers.
#pragma once

#include <AL/al.h>

#include <array>
#include <vector>

#include "sys/audio/PcmFeed.h"

namespace vexil::sys::audio {

class StreamingSource {
public:
    StreamingSource();
    ~StreamingSource();
    StreamingSource(const StreamingSource&) = delete;
    StreamingSource& operator=(const StreamingSource&) = delete;

    // Queues the feed's next frames on `source` and starts it unless `paused`.
    void start(ALuint source, PcmFeed& feed, bool paused);
    // Refills played buffers; restarts a source that ran dry while frames remain.
    void service();
    void setPaused(bool paused);
    // Stops the source and lets go of it and the feed.
    void stop();
    // The feed is exhausted and everything queued has played (or nothing was started).
    bool finished() const;
    bool active() const { return source_ != 0; }

private:
    bool fill(ALuint buffer);

    std::array<ALuint, 4> buffers_{};
    std::vector<int16_t> scratch_;
    ALuint source_ = 0;
    PcmFeed* feed_ = nullptr;
    bool feedEnded_ = false;
    bool paused_ = false;
};

}  // namespace vexil::sys::audio
