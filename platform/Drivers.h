// The platform drivers the application window owns, as far as the window itself needs them:
// the display (graphics), the input devices and the audio driver. Their modules fill these in;
// until then the factories make nothing and the window's calls reach no device.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

union SDL_Event;

namespace vexil {

class AppWindow;

// The open display: what suspend, resume and repaint ask of the graphics driver.
class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Full screen only: keep the surfaces' contents across a suspension.
    virtual void backupSurfaces() {}
    virtual void restoreSurfaces() {}
    // Windowed: show the front canvas in the window's client area.
    virtual void present() {}
    // Windowed, every 100 ms: present the front canvas when it changed since last shown.
    virtual void refresh() {}
};

// A key press taken from the keyboard's queue: its code and its character (0 when it has none).
// Code 0: nothing was queued.
struct QueuedKey {
    int code = 0;
    int character = 0;
};

// The keyboard and mouse as window events feed them.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    // Exclusive device input in full screen; false when the devices can't be taken.
    virtual bool acquire() { return false; }
    virtual void release() {}
    // Clears every device's pressed states, counters and queues.
    virtual void resetAll() {}
    virtual void keyDown(int code) = 0;
    virtual void keyUp(int code) = 0;
    // The text (UTF-8) the layout produced for the key just pressed.
    virtual void keyText(std::string_view) {}
    virtual void mouseDown(int button) = 0;
    virtual void mouseUp(int button) = 0;
    virtual void setMousePosition(int x, int y) = 0;
    virtual void addMouseWheel(int delta) = 0;
    // While acquired, the devices read input events themselves; the window's pump hands them
    // the ones it takes from the queue.
    virtual void directEvent(const SDL_Event&) {}
    // For the text console's line editor: the oldest queued key press, and whether a key is held.
    virtual QueuedKey nextKey() { return {}; }
    virtual bool keyHeld(int) { return false; }
};

// The sound output as the window sees it: suspended and resumed with the application. The
// audio module's driver (platform/audio/AudioDriver) is the one kind.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void suspend() {}
    virtual void resume() {}
};

// How the window makes its drivers; a module that provides one sets its factory. A factory
// returning null means the driver could not be opened.
using InputDriverFactory = std::function<std::unique_ptr<InputDriver>(AppWindow&)>;
using AudioDriverFactory = std::function<std::unique_ptr<AudioOutput>(AppWindow&)>;
void setInputDriverFactory(InputDriverFactory factory);
void setAudioDriverFactory(AudioDriverFactory factory);
const InputDriverFactory& inputDriverFactory();
const AudioDriverFactory& audioDriverFactory();

}  // namespace vexil
