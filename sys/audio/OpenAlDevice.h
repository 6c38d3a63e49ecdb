// Opening OpenAL Soft devices: the default playback device, or a loopback device that mixes
// into buffers of ours. The context is made current; stereo output, no HRTF.
#pragma once

#include <AL/alc.h>

#include <cstdint>

namespace vexil::sys::audio {

struct OpenAlDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;

    explicit operator bool() const { return context != nullptr; }
    // Mixes stereo 16-bit frames; loopback devices only.
    void render(int16_t* out, int frames) const;
    void close();
};

// Nothing (a false device) when there is no sound device; the sound libraries' own complaints
// about that are kept off the terminal.
OpenAlDevice openPlaybackDevice(int rate);
OpenAlDevice openLoopbackDevice(int rate);

}  // namespace vexil::sys::audio
