/*
 * Joins a keyboard, a mouse and the joysticks into one driver and passes window events and program
 * commands on to them. Mouse axes 0, 1 and 2 hold x, y and the wheel. Keyboard and mouse are
 * acquired and released as a pair, and directEvent reaches a device only while it is acquired.
 */
#include "platform/input/DeviceInputDriver.h"

#include "platform/AppWindow.h"
#include "platform/input/SdlJoysticks.h"
#include "sys/Clock.h"

namespace vexil {

DeviceInputDriver::DeviceInputDriver(AppWindow& window) : window_(window), keyboard_(window), mouse_(window) {
    joysticksStarted_ = startJoysticks();
    if (joysticksStarted_) addJoysticks(openJoysticks());
}

DeviceInputDriver::~DeviceInputDriver() {
    // The joystick devices go before stopJoysticks, because their sources were opened while the
    // joystick system was running.
    joysticks_.clear();
    mouse_.release();
    keyboard_.release();
    if (joysticksStarted_) stopJoysticks();
}

void DeviceInputDriver::addJoysticks(std::vector<std::unique_ptr<JoystickSource>> sources) {
    // Each device gets a callback that runs the window's idle step and a millisecond clock. The
    // first captures this, so the devices must not outlive the driver.
    for (auto& source : sources)
        joysticks_.push_back(std::make_unique<JoystickDevice>(
            std::move(source), [this] { window_.idle(); }, [] { return sys::milliseconds(); }));
}

JoystickDevice* DeviceInputDriver::joystick(int port) {
    return port >= 0 && port < joystickCount() ? joysticks_[size_t(port)].get() : nullptr;
}

int DeviceInputDriver::joystickType(int port) {
    JoystickDevice* device = joystick(port);
    return device ? device->type() : 0;
}

void DeviceInputDriver::moveMouse(int x, int y) {
    // The axes are set along with the pointer, so a query right after the call can see the new
    // position without waiting for an event.
    mouse_.setAxis(0, float(x));
    mouse_.setAxis(1, float(y));
    window_.moveMouse(x, y);
}

// Both or neither: a device taken alone is given back.
bool DeviceInputDriver::acquire() {
    bool mouse = mouse_.acquire();
    bool keyboard = keyboard_.acquire();
    if (mouse && keyboard) return true;
    release();
    return false;
}

void DeviceInputDriver::release() {
    keyboard_.release();
    mouse_.release();
}

void DeviceInputDriver::resetAll() {
    mouse_.reset();
    keyboard_.reset();
    for (auto& joystick : joysticks_) joystick->reset();
}

void DeviceInputDriver::setMousePosition(int x, int y) {
    mouse_.setAxis(0, float(x));
    mouse_.setAxis(1, float(y));
}

void DeviceInputDriver::directEvent(const SDL_Event& event) {
    if (keyboard_.acquired()) keyboard_.apply(event);
    if (mouse_.acquired()) mouse_.apply(event);
}

// The wheel adds up, where x and y are replaced: two steps of 120 take the axis from 0 to 240.
void DeviceInputDriver::addMouseWheel(int delta) { mouse_.setAxis(2, mouse_.axisValue(2) + float(delta)); }

}  // namespace vexil
