// The audio kit over OpenAL Soft: samples, 32 numbered channels, streams, music modules, CD
// audio and 3D sound. A channel index carries a generation, so an index kept from an ended
// playback never reaches the playback that reuses its channel. Channels are addressed the way
// the runtime expects: frequency in Hz, volume and pan 0-255 (pan 128 in the middle).
//
// Output goes to the default device, to a wave file while VEXIL_AUDIO_CAPTURE names one (the
// mix is rendered against the wall clock whenever the kit is used and at its close), or, for
// tests, into buffers of the caller (`openLoopback`, `render`).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sys/audio/CdDrive.h"
#include "sys/audio/PcmFeed.h"

namespace vexil::sys::audio {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct SampleDefaults {
    int32_t frequency = 44100;
    int32_t volume = 255;
    int32_t pan = 128;
    int32_t priority = 128;
};

class KitSample;
class KitStream;
class KitSong;

using ChannelIndex = int32_t;  // negative: no channel

class AudioKit {
public:
    static constexpr int kMixRate = 44100;
    static constexpr int kChannelCount = 32;

    // The default device, or the capture file VEXIL_AUDIO_CAPTURE names; nothing without either.
    static std::unique_ptr<AudioKit> open();
    // A device that renders only when `render` is called.
    static std::unique_ptr<AudioKit> openLoopback();
    ~AudioKit();
    AudioKit(const AudioKit&) = delete;
    AudioKit& operator=(const AudioKit&) = delete;

    // Samples. A 3D sample is mixed down to one channel so that it can be placed in space.
    KitSample* loadSample(const std::string& file, bool threeD);
    SampleDefaults sampleDefaults(const KitSample* sample) const;
    void setSampleDefaults(KitSample* sample, const SampleDefaults& defaults);
    void setSampleLoop(KitSample* sample, bool loop);
    // Stops the channels playing it.
    void freeSample(KitSample* sample);
    // On the lowest free channel with the sample's defaults; negative when all are busy.
    ChannelIndex play(KitSample* sample, bool paused = false);

    // Channels: a stale or negative index does nothing (and is not playing).
    void stop(ChannelIndex channel);
    void setPaused(ChannelIndex channel, bool paused);
    void setFrequency(ChannelIndex channel, int32_t hertz);
    void setVolume(ChannelIndex channel, int32_t volume);
    void setPan(ChannelIndex channel, int32_t pan);
    // Playing or paused, with frames left.
    bool isPlaying(ChannelIndex channel);
    void set3d(ChannelIndex channel, const Vec3& position, const Vec3& velocity);

    // 3D sound. Coordinates are left-handed (+z forward), as the engine's.
    void set3dFactors(float rolloff, float doppler, float distance);
    void setListener(const Vec3& position, const Vec3& velocity, const Vec3& forward, const Vec3& up);

    // Streams: compressed or long files decoded while they play, on one of the channels.
    KitStream* openStream(const std::string& file);
    // A stream over frames that arrive while it plays (a movie's sound); the kit reads the feed
    // on its own thread.
    KitStream* openStream(std::unique_ptr<PcmFeed> feed);
    ChannelIndex playStream(KitStream* stream);
    void stopStream(KitStream* stream);
    void closeStream(KitStream* stream);

    // Music modules, on a voice of their own; a song repeats until stopped.
    KitSong* loadSong(const std::string& file);
    void playSong(KitSong* song);
    void stopSong(KitSong* song);
    void freeSong(KitSong* song);
    void setSongPaused(KitSong* song, bool paused);
    void setSongVolume(KitSong* song, int32_t volume);
    bool songFinished(KitSong* song);

    // CD audio on the first drive; without a drive holding an audio disc these do nothing.
    void cdSetPlayMode(CdPlayMode mode);
    void cdPlay(int32_t track);
    void cdStop();
    void cdSetPaused(bool paused);
    void cdSetVolume(int32_t volume);

    // Loopback kits: mixes `frames` stereo frames of 16-bit samples into `out`.
    void render(int16_t* out, size_t frames);

    struct State;

private:
    explicit AudioKit(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace vexil::sys::audio
