// A movie's sound: 16-bit stereo frames at the mixing rate, queued by the decoder on the
// program's thread and played as a stream of the audio kit, which reads them on its own
// thread. While the movie plays, a queue that runs dry plays silence; once the decoder has
// finished, the stream ends with the last queued frame.
#pragma once

#include <cstdint>
#include <memory>

namespace vexil {
class AudioDriver;
}
namespace vexil::sys::audio {
class KitStream;
}  // namespace vexil::sys::audio

namespace vexil::graphics {

class MovieSound {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Starts a stream on the running program's audio driver; null when there is none or the
    // kit has no stream to give.
    static std::unique_ptr<MovieSound> start();
    // Stops the stream when its driver is still open.
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Queues interleaved frames; frames beyond a bounded backlog are dropped.
    void queue(const int16_t* samples, size_t frames);
    // No more frames will come.
    void finish();

    struct Queue;

private:
    MovieSound(AudioDriver& driver, sys::audio::KitStream& stream, std::shared_ptr<Queue> queue);

    AudioDriver& driver_;
    sys::audio::KitStream& stream_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace vexil::graphics
