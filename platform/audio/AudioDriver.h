// The program's sounds, channels, music and CD audio over the audio kit, and the 3D-sound
// operations the listener and the sound emitters of the 3D engine use. Sounds and channels
// reach the program as handles from one counter that never goes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/HandleTable.h"
#include "platform/Drivers.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/Sound.h"
#include "sys/audio/PcmFeed.h"

namespace vexil {

class AudioDriver final : public AudioOutput {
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
    void suspend() override {}
    void resume() override {}

    // A stream of 16-bit frames that `feed` gives as the kit asks (a movie's sound), playing at
    // once; null when the kit has no stream to give. Stopping frees it.
    sys::audio::KitStream* playFeed(std::unique_ptr<sys::audio::PcmFeed> feed);
    void stopFeed(sys::audio::KitStream* stream);

    // A pool entry for a new playback on the kit channel `index` (see the .cpp).
    AudioChannel* bindChannel(sys::audio::ChannelIndex index);

    AudioKit& kit() { return *kit_; }
    size_t poolSize() const { return pool_.size(); }

private:
    template <typename Channel, typename... Args>
    Channel* newChannel(Args&&... args);

    std::unique_ptr<AudioKit> kit_;
    // Sounds and channels share one handle source, so no sound handle is a channel's.
    HandleSource handles_;
    std::vector<SampleChannel*> pool_;
    size_t cursor_ = 0;
    std::vector<std::unique_ptr<AudioChannel>> channels_;  // in creation order
    HandleTable<AudioChannel> channelsByHandle_{handles_};
    CdChannel* cd_ = nullptr;
    HandleTable<Sound, std::unique_ptr<Sound>> sounds_{handles_};
    std::unordered_map<std::string, MusicChannel*> music_;
};

// The audio driver over the default device (or the capture file VEXIL_AUDIO_CAPTURE names);
// nothing without a working device.
std::unique_ptr<AudioDriver> openAudioDriver();

}  // namespace vexil

namespace vexil {

// The running program's audio driver (the audio module's), or null while none is open.
AudioDriver* audioDriver();
// The same, opening the sound device first if no command has needed it yet; null without one.
AudioDriver* startAudio();

}  // namespace vexil
