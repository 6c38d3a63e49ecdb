// The input driver: one keyboard, one mouse and the joysticks attached when it was made, in
// enumeration order (port n is entry n). The window feeds keyboard and mouse with its events,
// or hands them over to direct reading in full screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/Drivers.h"
#include "platform/input/JoystickDevice.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"

namespace vexil {

class DeviceInputDriver final : public InputDriver {
public:
    explicit DeviceInputDriver(AppWindow& window);
    ~DeviceInputDriver() override;

    KeyboardDevice& keyboard() { return keyboard_; }
    MouseDevice& mouse() { return mouse_; }
    int joystickCount() const { return int(joysticks_.size()); }
    // Null for a port without a joystick.
    JoystickDevice* joystick(int port);
    int joystickType(int port);
    int toAscii(int code) { return keyboard_.toAscii(code); }
    void moveMouse(int x, int y);

    bool acquire() override;
    void release() override;
    void resetAll() override;
    void keyDown(int code) override { keyboard_.keyDown(code); }
    void keyUp(int code) override { keyboard_.upEvent(code); }
    void keyText(std::string_view text) override { keyboard_.keyText(text); }
    void mouseDown(int button) override { mouse_.downEvent(button); }
    void mouseUp(int button) override { mouse_.upEvent(button); }
    void setMousePosition(int x, int y) override;
    void addMouseWheel(int delta) override;
    void directEvent(const SDL_Event& event) override;
    QueuedKey nextKey() override { return keyboard_.nextKey(); }
    bool keyHeld(int code) override { return keyboard_.isDown(code); }

private:
    void addJoysticks(std::vector<std::unique_ptr<JoystickSource>> sources);

    AppWindow& window_;
    KeyboardDevice keyboard_;
    MouseDevice mouse_;
    bool joysticksStarted_ = false;
    std::vector<std::unique_ptr<JoystickDevice>> joysticks_;
};

}  // namespace vexil
