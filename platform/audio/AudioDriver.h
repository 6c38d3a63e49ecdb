// The program's sounds, channels, music and CD audio over the audio kit, and the 3D-sound
// operations the listener and the sound emitters of the 3D engine use. Sounds and channels
// reach the program as handles from one counter that never goes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/Sound.h"

namespace vexil {

class AudioDriver {
public:
    static constexpr size_t kInitialPoolSize = 4096;

    explicit AudioDriver(std::unique_ptr<AudioKit> kit);
    // Shuts down: destroys every channel (last first), frees every sound, closes the kit.
    ~AudioDriver();
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

    // Nothing when the file can't be loaded.
    Sound* loadSound(const std::string& file, bool threeD);
    // The live sound with this handle, or nothing.
    Sound* verifySound(uint32_t handle) const;
    // Does nothing for a sound that is not live.
    void freeSound(uint32_t handle);

    // Nothing when the file can't be played; the same channel, started over, for a name played before.
    AudioChannel* playMusic(const std::string& file);
    // Mode 2 loops the track, 3 plays on to the end of the disc, anything else plays it once.
    AudioChannel* playCD(int32_t track, int32_t mode);
    // Any channel ever handed out, or nothing.
    AudioChannel* channel(uint32_t handle) const;

    void set3dFactors(float rolloff, float doppler, float distance);
    void setListener(const Vec3& position, const Vec3& velocity, const Vec3& forward, const Vec3& up);

    // The application's suspend and resume: sound goes on meanwhile.
    void suspend() {}
    void resume() {}

    // A pool entry for a new playback on the kit channel `index` (see the .cpp).
    AudioChannel* bindChannel(sys::audio::ChannelIndex index);

    AudioKit& kit() { return *kit_; }
    size_t poolSize() const { return pool_.size(); }

private:
    template <typename Channel, typename... Args>
    Channel* newChannel(Args&&... args);

    std::unique_ptr<AudioKit> kit_;
    uint32_t lastHandle_ = 0;
    std::vector<SampleChannel*> pool_;
    size_t cursor_ = 0;
    std::vector<std::unique_ptr<AudioChannel>> channels_;  // in creation order
    std::unordered_map<uint32_t, AudioChannel*> channelsByHandle_;
    CdChannel* cd_ = nullptr;
    std::unordered_map<uint32_t, std::unique_ptr<Sound>> sounds_;
    std::unordered_map<std::string, MusicChannel*> music_;
};

// The audio driver over the default device (or the capture file VEXIL_AUDIO_CAPTURE names);
// nothing without a working device.
std::unique_ptr<AudioDriver> openAudioDriver();

}  // namespace vexil

namespace vexil {

// The running program's audio driver (the audio module's), or null without one.
AudioDriver* audioDriver();

}  // namespace vexil
