/*
 * Opens an OpenAL device with a current context, for playback or for rendering on demand. Both
 * openers quiet the libraries first, then pass the device to `withContext`, which returns a usable
 * pair or closes the device and returns an empty value. The struct has no destructor, so its
 * holder must call `close`.
 */
#include "sys/audio/OpenAlDevice.h"

#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdlib>

namespace vexil::sys::audio {
namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Must run before a device is opened, as OpenAL Soft reads the variable when it starts up.
void quietLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // a user's own setting wins
    snd_lib_error_set_handler(ignoreAlsaError);
}

OpenAlDevice withContext(ALCdevice* device, bool loopback, int rate) {
    if (!device) return {};
    ALCint attributes[] = {
        ALC_FREQUENCY,  rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_SHORT_SOFT, 0};
    // A zero key ends the list, so playback passes only the rate and HRTF pairs at indexes 0 to 3.
    if (!loopback) attributes[4] = 0;  // the device's own format
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return {};
    }
    return {device, context, loopback};
}

}  // namespace

void OpenAlDevice::render(int16_t* out, int frames) const {
    static auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    renderSamples(device, out, frames);
}

void OpenAlDevice::close() {
    if (context) {
        // A context must not be current when it is destroyed.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    device = nullptr;
    context = nullptr;
}

OpenAlDevice openPlaybackDevice(int rate) {
    quietLibraries();
    return withContext(alcOpenDevice(nullptr), false, rate);
}

OpenAlDevice openLoopbackDevice(int rate) {
    quietLibraries();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return {};
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return withContext(openLoopback(nullptr), true, rate);
}

}  // namespace vexil::sys::audio
