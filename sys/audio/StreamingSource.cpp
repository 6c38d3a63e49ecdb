/*
 * Keeps an OpenAL source supplied from a PcmFeed: start queues up to four buffers, and the caller
 * must then run service regularly to swap played buffers for fresh ones. Both go through fill,
 * which sets feedEnded_ once the feed gives less than a full buffer. A non-zero source_ marks a
 * source as attached, and stop clears it together with the feed pointer.
 */
#include "sys/audio/StreamingSource.h"

namespace vexil::sys::audio {
namespace {

// Four buffers of 4096 frames last about 0.37 seconds at 44100 Hz, the longest gap service can
// leave before the source runs dry.
constexpr size_t kBufferFrames = 4096;

ALenum formatFor(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

}  // namespace

StreamingSource::StreamingSource() { alGenBuffers(ALsizei(buffers_.size()), buffers_.data()); }

StreamingSource::~StreamingSource() {
    stop();
    alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
}

bool StreamingSource::fill(ALuint buffer) {
    if (feedEnded_) return false;
    const size_t channels = size_t(feed_->channels());
    scratch_.resize(kBufferFrames * channels);
    size_t frames = feed_->read(scratch_.data(), kBufferFrames);
    if (frames < kBufferFrames) feedEnded_ = true;
    if (frames == 0) return false;
    alBufferData(buffer, formatFor(feed_->channels()), scratch_.data(), ALsizei(frames * channels * sizeof(int16_t)),
                 feed_->rate());
    alSourceQueueBuffers(source_, 1, &buffer);
    return true;
}

void StreamingSource::start(ALuint source, PcmFeed& feed, bool paused) {
    stop();
    source_ = source;
    // Only the address is kept, so the feed must stay alive until stop.
    feed_ = &feed;
    feedEnded_ = false;
    paused_ = paused;
    alSourceStop(source_);
    // Detaching drops any earlier queue; OpenAL refuses this while the source plays, hence the
    // stop first.
    alSourcei(source_, AL_BUFFER, 0);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    for (ALuint buffer : buffers_)
        if (!fill(buffer)) break;
    if (!paused_) alSourcePlay(source_);
}

void StreamingSource::service() {
    if (!source_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        fill(buffer);
    }
    ALint state = 0, queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // A source that used up its queue stays stopped even after new buffers are queued.
    if (state == AL_STOPPED && queued > 0 && !paused_) alSourcePlay(source_);
}

void StreamingSource::setPaused(bool paused) {
    if (!source_ || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        alSourcePause(source_);
    } else {
        alSourcePlay(source_);
    }
}

void StreamingSource::stop() {
    if (!source_) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    source_ = 0;
    feed_ = nullptr;
    feedEnded_ = true;
}

bool StreamingSource::finished() const {
    if (!source_) return true;
    if (!feedEnded_) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

}  // namespace vexil::sys::audio
