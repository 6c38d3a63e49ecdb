// One playback: of a sample, a streamed file, a music module or the CD. A channel object lives
// until the audio driver shuts down; sample channels are reused for later playbacks.
#pragma once

#include <cstdint>

#include "sys/audio/AudioKit.h"

namespace vexil {

using sys::audio::AudioKit;
using sys::audio::Vec3;

// The common controls of a playback, whatever its source. Kinds that lack a control override it
// with an empty body, so callers need not ask which kind they hold. Copying is disabled because
// some kinds release a kit object in their destructor, and a copy would release it twice.
class AudioChannel {
public:
    explicit AudioChannel(uint32_t handle) : handle_(handle) {}
    virtual ~AudioChannel() = default;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    virtual void stop() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void setPitch(int32_t hertz) = 0;
    virtual void setVolume(float volume) = 0;
    virtual void setPan(float pan) = 0;
    virtual void set3d(const Vec3& position, const Vec3& velocity) = 0;
    virtual bool isPlaying() = 0;

    uint32_t handle() const { return handle_; }

private:
    uint32_t handle_;
};

// Volume 0..1 and pan -1..+1 as the kit's 0..255, truncated and not clamped (1.0 gives 255, 0.5
// gives 127; pan -1 gives 0, 0 gives 127, +1 gives 255). Values beyond int range saturate.
int32_t kitVolume(float volume);
// Values outside the range pass through: pan 0.5 gives 191, while pan -2 gives -127.
int32_t kitPan(float pan);

// A playback of a sample on a kit channel; the index is -1 until a playback is bound.
class SampleChannel final : public AudioChannel {
public:
    // The kit is held by reference and must outlive the channel.
    SampleChannel(uint32_t handle, AudioKit& kit) : AudioChannel(handle), kit_(kit) {}
    // Binding a new index points all later calls at the new playback, which is how one object
    // serves several in turn. Until the first bind, calls go to the kit with index -1.
    void bind(sys::audio::ChannelIndex index) { index_ = index; }
    // The index is kept after a stop, so later calls still address the same kit channel until the
    // next bind.
    void stop() override { kit_.stop(index_); }
    void setPaused(bool paused) override { kit_.setPaused(index_, paused); }
    void setPitch(int32_t hertz) override { kit_.setFrequency(index_, hertz); }
    void setVolume(float volume) override { kit_.setVolume(index_, kitVolume(volume)); }
    void setPan(float pan) override { kit_.setPan(index_, kitPan(pan)); }
    void set3d(const Vec3& position, const Vec3& velocity) override { kit_.set3d(index_, position, velocity); }
    bool isPlaying() override { return kit_.isPlaying(index_); }

private:
    AudioKit& kit_;
    sys::audio::ChannelIndex index_ = -1;
};

// Music that can be started over: streams and modules.
class MusicChannel : public AudioChannel {
public:
    using AudioChannel::AudioChannel;
    // Also the way playback first begins, since neither kind starts its music in the constructor.
    virtual void restart() = 0;
};

// Owns its stream, which the destructor closes, so nothing else may close it. The stream plays on
// a kit channel whose index is known only between restart and stop; outside that time the controls
// pass -1.
class StreamChannel final : public MusicChannel {
public:
    StreamChannel(uint32_t handle, AudioKit& kit, sys::audio::KitStream* stream)
        : MusicChannel(handle), kit_(kit), stream_(stream) {}
    ~StreamChannel() override { kit_.closeStream(stream_); }
    void stop() override {
        kit_.stopStream(stream_);
        // Forgetting the index keeps later pitch or volume calls from reaching whatever the kit
        // plays on that channel next.
        index_ = -1;
    }
    void setPaused(bool paused) override { kit_.setPaused(index_, paused); }
    void setPitch(int32_t hertz) override { kit_.setFrequency(index_, hertz); }
    void setVolume(float volume) override { kit_.setVolume(index_, kitVolume(volume)); }
    void setPan(float pan) override { kit_.setPan(index_, kitPan(pan)); }
    void set3d(const Vec3&, const Vec3&) override {}
    bool isPlaying() override { return kit_.isPlaying(index_); }
    void restart() override {
        // The stream is stopped first so that it plays from one place only. The new playback may
        // get a different index, and no volume, pan or pitch is stored here to be applied to it
        // again.
        kit_.stopStream(stream_);
        index_ = kit_.playStream(stream_);
    }

private:
    AudioKit& kit_;
    sys::audio::KitStream* stream_;
    sys::audio::ChannelIndex index_ = -1;
};

// Owns its song and frees it on destruction. The kit controls modules through the song itself, so
// no channel index is kept; pitch, pan and 3D position have no effect.
class ModuleChannel final : public MusicChannel {
public:
    ModuleChannel(uint32_t handle, AudioKit& kit, sys::audio::KitSong* song)
        : MusicChannel(handle), kit_(kit), song_(song) {}
    ~ModuleChannel() override { kit_.freeSong(song_); }
    void stop() override { kit_.stopSong(song_); }
    void setPaused(bool paused) override { kit_.setSongPaused(song_, paused); }
    void setPitch(int32_t) override {}
    void setVolume(float volume) override { kit_.setSongVolume(song_, kitVolume(volume)); }
    void setPan(float) override {}
    void set3d(const Vec3&, const Vec3&) override {}
    // Derived from the kit's finished state, so a paused song counts as playing for as long as the
    // kit does not call it finished.
    bool isPlaying() override { return !kit_.songFinished(song_); }
    void restart() override { kit_.playSong(song_); }

private:
    AudioKit& kit_;
    sys::audio::KitSong* song_;
};

// Holds no playback of its own: the calls act on the kit's CD functions directly, so two such
// channels on one kit would control the same CD. There is nothing to release on destruction.
class CdChannel final : public AudioChannel {
public:
    CdChannel(uint32_t handle, AudioKit& kit) : AudioChannel(handle), kit_(kit) {}
    void stop() override { kit_.cdStop(); }
    void setPaused(bool paused) override { kit_.cdSetPaused(paused); }
    void setPitch(int32_t) override {}
    void setVolume(float volume) override { kit_.cdSetVolume(kitVolume(volume)); }
    void setPan(float) override {}
    void set3d(const Vec3&, const Vec3&) override {}
    // The answer is fixed, even after stop, so it can't be used to detect the end of the music.
    bool isPlaying() override { return true; }

private:
    AudioKit& kit_;
};

}  // namespace vexil
