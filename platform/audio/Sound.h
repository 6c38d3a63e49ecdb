// A sample loaded for the program, with the defaults later playbacks start with.
#pragma once

#include <cstdint>

#include "platform/audio/AudioChannel.h"

namespace vexil {

class AudioDriver;

class Sound {
public:
    Sound(uint32_t handle, AudioDriver& driver, sys::audio::KitSample* sample);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    void setLoop(bool loop);
    // New defaults: they apply to later playbacks only.
    void setPitch(int32_t hertz);
    void setVolume(float volume);
    void setPan(float pan);
    // Nothing when the kit has no free channel.
    AudioChannel* play();
    AudioChannel* play3d(const Vec3& position, const Vec3& velocity);

    uint32_t handle() const { return handle_; }
    sys::audio::KitSample* sample() const { return sample_; }
    const sys::audio::SampleDefaults& defaults() const { return defaults_; }

private:
    void applyDefaults();

    uint32_t handle_;
    AudioDriver& driver_;
    sys::audio::KitSample* sample_;
    bool defaultsApplied_ = true;
    sys::audio::SampleDefaults defaults_;
};

}  // namespace vexil
