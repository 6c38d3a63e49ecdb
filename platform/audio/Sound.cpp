/*
 * Keeps the frequency, volume and pan for a sample and starts playbacks with them. The setters
 * just record a value and mark it as pending; play and play3d pass pending values to the kit
 * before they start the sample, then have the driver wrap the kit channel. Looping goes to the kit
 * at once.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/AudioDriver.h"

namespace vexil {

// The defaults start as the kit's own for this sample, so setting just the pitch leaves its volume
// and pan as loaded.
Sound::Sound(uint32_t handle, AudioDriver& driver, sys::audio::KitSample* sample)
    : handle_(handle), driver_(driver), sample_(sample), defaults_(driver.kit().sampleDefaults(sample)) {}

void Sound::setLoop(bool loop) { driver_.kit().setSampleLoop(sample_, loop); }

void Sound::setPitch(int32_t hertz) {
    defaults_.frequency = hertz;
    defaultsApplied_ = false;
}

void Sound::setVolume(float volume) {
    defaults_.volume = kitVolume(volume);
    defaultsApplied_ = false;
}

void Sound::setPan(float pan) {
    defaults_.pan = kitPan(pan);
    defaultsApplied_ = false;
}

void Sound::applyDefaults() {
    if (defaultsApplied_) return;
    driver_.kit().setSampleDefaults(sample_, defaults_);
    defaultsApplied_ = true;
}

AudioChannel* Sound::play() {
    applyDefaults();
    sys::audio::ChannelIndex index = driver_.kit().play(sample_);
    return index < 0 ? nullptr : driver_.bindChannel(index);
}

AudioChannel* Sound::play3d(const Vec3& position, const Vec3& velocity) {
    applyDefaults();
    AudioKit& kit = driver_.kit();
    // The sample starts paused, so that its position and velocity are in place before it is heard.
    sys::audio::ChannelIndex index = kit.play(sample_, true);
    if (index < 0) return nullptr;
    kit.set3d(index, position, velocity);
    kit.setPaused(index, false);
    return driver_.bindChannel(index);
}

}  // namespace vexil
