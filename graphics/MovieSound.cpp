#include "graphics/MovieSound.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/audio/AudioDriver.h"
#include "sys/audio/PcmFeed.h"

namespace vexil::graphics {

// Shared by the movie and the feed the kit owns, so either may go first.
struct MovieSound::Queue {
    static constexpr size_t kMaxSamples = size_t(kRate) * kChannels * 30;  // 30 seconds

    std::mutex mutex;
    std::deque<int16_t> samples;
    bool finished = false;
};

namespace {

class QueueFeed final : public sys::audio::PcmFeed {
public:
    explicit QueueFeed(std::shared_ptr<MovieSound::Queue> queue) : queue_(std::move(queue)) {}
    int rate() const override { return MovieSound::kRate; }
    int channels() const override { return MovieSound::kChannels; }
    size_t read(int16_t* out, size_t frames) override {
        std::lock_guard lock(queue_->mutex);
        const size_t wanted = frames * MovieSound::kChannels;
        const size_t available = std::min(wanted, queue_->samples.size());
        std::copy_n(queue_->samples.begin(), available, out);
        queue_->samples.erase(queue_->samples.begin(), queue_->samples.begin() + ptrdiff_t(available));
        if (queue_->finished) return available / MovieSound::kChannels;
        std::fill(out + available, out + wanted, int16_t(0));
        return frames;
    }
    // A movie's sound is heard once; there is nothing to go back to.
    void rewind() override {}

private:
    std::shared_ptr<MovieSound::Queue> queue_;
};

}  // namespace

std::unique_ptr<MovieSound> MovieSound::start() {
    AudioDriver* driver = startAudio();
    if (!driver) return nullptr;
    auto queue = std::make_shared<Queue>();
    sys::audio::KitStream* stream = driver->playFeed(std::make_unique<QueueFeed>(queue));
    if (!stream) return nullptr;
    return std::unique_ptr<MovieSound>(new MovieSound(*driver, *stream, std::move(queue)));
}

MovieSound::MovieSound(AudioDriver& driver, sys::audio::KitStream& stream, std::shared_ptr<Queue> queue)
    : driver_(driver), stream_(stream), queue_(std::move(queue)) {}

MovieSound::~MovieSound() {
    // The audio module closes its driver (and the kit with every stream) before the display
    // closes at the end of a run.
    if (audioDriver() == &driver_) driver_.stopFeed(&stream_);
}

void MovieSound::queue(const int16_t* samples, size_t frames) {
    std::lock_guard lock(queue_->mutex);
    const size_t room = Queue::kMaxSamples - std::min(Queue::kMaxSamples, queue_->samples.size());
    const size_t count = std::min(room, frames * kChannels);
    queue_->samples.insert(queue_->samples.end(), samples, samples + count);
}

void MovieSound::finish() {
    std::lock_guard lock(queue_->mutex);
    queue_->finished = true;
}

}  // namespace vexil::graphics
