// The audio module: sounds, channels, music and CD audio for the program.
#include <memory>
#include <string>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "platform/Drivers.h"
#include "platform/LoadAttempt.h"
#include "platform/audio/AudioDriver.h"

namespace vexil {
namespace {

// The window's audio driver while the module lives; null without a sound device.
AudioDriver* driver = nullptr;

// The live sound a handle names. Without a driver every load gave 0, and 0 is let through
// (the caller then does nothing); with one, anything not live is an error.
Sound* soundOrError(int32_t handle) {
    if (!driver) {
        if (handle == 0) return nullptr;
        handleError("Sound does not exist", uint32_t(handle));
    }
    Sound* sound = driver->verifySound(uint32_t(handle));
    if (!sound) handleError("Sound does not exist", uint32_t(handle));
    return sound;
}

// Channel 0 is no channel; a handle that was never given out is an error.
AudioChannel* channelOrNothing(int32_t handle) {
    if (handle == 0) return nullptr;
    // Without a driver every non-zero handle ends in the error below, because the playback
    // functions gave out only 0 in that case.
    AudioChannel* channel = driver ? driver->channel(uint32_t(handle)) : nullptr;
    if (!channel) handleError("Channel does not exist", uint32_t(handle));
    return channel;
}

// A missing channel becomes 0, which channelOrNothing accepts quietly, so a program can pass the
// result of a failed play to StopChannel or ChannelVolume without an error.
int32_t handleOf(const AudioChannel* channel) { return channel ? int32_t(channel->handle()) : 0; }

// Shared by both load commands. The text is taken before the driver check, so each path goes
// through takeText and the attempt has the file name for either kind of failure.
int32_t load(vxStr* filename, bool threeD) {
    std::string file = takeText(filename);
    LoadAttempt attempt(threeD ? "Load3DSound" : "LoadSound", file);
    if (!driver) return attempt.failed("no sound device");
    Sound* sound = driver->loadSound(file, threeD);
    // The unsigned handle goes out as a signed number and soundOrError casts it back, so its bits
    // survive the round trip.
    return sound ? int32_t(sound->handle()) : attempt.failed();
}

int32_t LoadSound(vxStr* filename) { return load(filename, false); }
int32_t Load3DSound(vxStr* filename) { return load(filename, true); }

void FreeSound(int32_t sound) {
    // This bypasses soundOrError: the module itself raises no error for an unknown handle, and
    // without a driver the call does nothing.
    if (driver) driver->freeSound(uint32_t(sound));
}

void LoopSound(int32_t handle) {
    if (Sound* sound = soundOrError(handle)) sound->setLoop(true);
}

void SoundPitch(int32_t handle, int32_t pitch) {
    // Changes the sound's default for later playbacks; a channel that is already playing is
    // changed through ChannelPitch instead.
    if (Sound* sound = soundOrError(handle)) sound->setPitch(pitch);
}

void SoundVolume(int32_t handle, float volume) {
    if (Sound* sound = soundOrError(handle)) sound->setVolume(volume);
}

void SoundPan(int32_t handle, float pan) {
    if (Sound* sound = soundOrError(handle)) sound->setPan(pan);
}

int32_t PlaySound(int32_t handle) {
    // Returns before soundOrError, so 0 from a failed load plays nothing even when a driver
    // exists, whereas LoopSound and the other setters pass that 0 on to verifySound.
    if (handle == 0) return 0;
    Sound* sound = soundOrError(handle);
    // play() gives null when no channel is free, and handleOf turns that into 0.
    return sound ? handleOf(sound->play()) : 0;
}

int32_t PlayMusic(vxStr* midifile) {
    std::string file = takeText(midifile);
    LoadAttempt attempt("PlayMusic", file);
    if (!driver) return attempt.failed("no sound device");
    // No channel gives 0 here, which the next line reports as a failed attempt.
    const int32_t channel = handleOf(driver->playMusic(file));
    return channel ? channel : attempt.failed();
}

int32_t PlayCDTrack(int32_t track, int32_t mode) { return driver ? handleOf(driver->playCD(track, mode)) : 0; }

void StopChannel(int32_t handle) {
    if (AudioChannel* channel = channelOrNothing(handle)) channel->stop();
}

void PauseChannel(int32_t handle) {
    if (AudioChannel* channel = channelOrNothing(handle)) channel->setPaused(true);
}

void ResumeChannel(int32_t handle) {
    if (AudioChannel* channel = channelOrNothing(handle)) channel->setPaused(false);
}

void ChannelPitch(int32_t handle, int32_t pitch) {
    if (AudioChannel* channel = channelOrNothing(handle)) channel->setPitch(pitch);
}

void ChannelVolume(int32_t handle, float volume) {
    if (AudioChannel* channel = channelOrNothing(handle)) channel->setVolume(volume);
}

void ChannelPan(int32_t handle, float pan) {
    if (AudioChannel* channel = channelOrNothing(handle)) channel->setPan(pan);
}

// Gives 0 for handle 0 and for a channel that has stopped, but a handle that was never given out
// is an error, not a 0.
int32_t ChannelPlaying(int32_t handle) {
    AudioChannel* channel = channelOrNothing(handle);
    return channel && channel->isPlaying() ? 1 : 0;
}

class AudioModule final : public RuntimeModule {
public:
    const char* name() const override { return "audio"; }
    // A missing sound device is no failure: the program runs without sound.
    bool create() override {
        // Set before openAudio is called below; the static_cast there relies on the window's audio
        // driver being an AudioDriver.
        setAudioDriverFactory([](AppWindow&) { return openAudioDriver(); });
        AppWindow* window = AppWindow::current();
        driver = window ? static_cast<AudioDriver*>(window->openAudio(0)) : nullptr;
        return true;
    }
    // The marks in each string must match the C++ signature: % is int32_t, # float and $ vxStr*,
    // with a leading mark for the result. "SoundVolume%sound#volume" thus fits void(int32_t,
    // float).
    void link(Registrar& r) override {
        r.function<&LoadSound>("%LoadSound$filename");
        r.function<&FreeSound>("FreeSound%sound");
        r.function<&LoopSound>("LoopSound%sound");
        r.function<&SoundPitch>("SoundPitch%sound%pitch");
        r.function<&SoundVolume>("SoundVolume%sound#volume");
        r.function<&SoundPan>("SoundPan%sound#pan");
        r.function<&PlaySound>("%PlaySound%sound");
        r.function<&PlayMusic>("%PlayMusic$midifile");
        // A mode the program leaves out arrives as 1.
        r.function<&PlayCDTrack>("%PlayCDTrack%track%mode=1");
        r.function<&StopChannel>("StopChannel%channel");
        r.function<&PauseChannel>("PauseChannel%channel");
        r.function<&ResumeChannel>("ResumeChannel%channel");
        r.function<&ChannelPitch>("ChannelPitch%channel%pitch");
        r.function<&ChannelVolume>("ChannelVolume%channel#volume");
        r.function<&ChannelPan>("ChannelPan%channel#pan");
        r.function<&ChannelPlaying>("%ChannelPlaying%channel");
        r.function<&Load3DSound>("%Load3DSound$filename");
    }
    void destroy() override {
        // closeAudio needs the pointer, so it is cleared only afterwards; from then on the
        // commands take their paths for no driver.
        if (AppWindow* window = AppWindow::current()) window->closeAudio(driver);
        driver = nullptr;
    }
};

}  // namespace

// Null before create, after destroy or without a device, so callers should test it and not keep it
// past destroy.
AudioDriver* audioDriver() { return driver; }

RuntimeModule& audioModule() {
    static AudioModule module;
    return module;
}

}  // namespace vexil
