// The input module: keyboard, mouse and joystick commands over the window's input driver.
#include <cmath>
#include <memory>

#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "platform/input/DeviceInputDriver.h"

namespace vexil {
namespace {

// The state shared by all commands, filled by create and cleared by destroy. The commands use
// driver without a null test, so they may run only between the two.
struct InputState {
    DeviceInputDriver* driver = nullptr;
    // The mouse values the speed commands saw last (or MoveMouse set).
    int lastX = 0, lastY = 0, lastZ = 0;
};

InputState state;

// A current window must exist, as the pointer is used untested.
AppWindow& window() { return *AppWindow::current(); }
KeyboardDevice& keyboard() { return state.driver->keyboard(); }
MouseDevice& mouse() { return state.driver->mouse(); }
JoystickDevice* joystick(int32_t port) { return state.driver->joystick(port); }

// Waits for the first non-zero result of `take`, pumping messages; an end request ends the
// program quietly.
template <typename Take>
int32_t waitFor(Take take) {
    // Messages are pumped before each try, so a press that has just arrived is found at once. The
    // delay between tries keeps the wait from taking all the processor time.
    while (window().idle()) {
        if (int32_t result = take()) return result;
        window().delay(20);
    }
    // There is no result to return here, so the code relies on endProgram not coming back.
    endProgram();
}

int32_t KeyDown(int32_t key) { return keyboard().isDown(key); }
int32_t KeyHit(int32_t key) { return keyboard().hit(key); }
// Keys are read through the keyboard's own nextCharacter, while GetMouse and GetJoy take plain
// codes from next.
int32_t GetKey() { return keyboard().nextCharacter(); }
int32_t WaitKey() {
    return waitFor([] { return keyboard().nextCharacter(); });
}
void FlushKeys() { keyboard().flush(); }

int32_t MouseDown(int32_t button) { return mouse().isDown(button); }
int32_t MouseHit(int32_t button) { return mouse().hit(button); }
int32_t GetMouse() { return mouse().next(); }
int32_t WaitMouse() {
    return waitFor([] { return mouse().next(); });
}
// The cast drops any fraction toward zero.
int32_t mouseX() { return int32_t(mouse().axis(0)); }
int32_t mouseY() { return int32_t(mouse().axis(1)); }
// Wheel notches: the wheel axis counts 120 a notch.
int32_t mouseZ() { return int32_t(mouse().axis(2) * 0.0083333338f); }
int32_t MouseX() { return mouseX(); }
int32_t MouseY() { return mouseY(); }
// An axis value of 240 gives 2 and one of 60 gives 0, as part of a notch is cut off.
int32_t MouseZ() { return mouseZ(); }
// Gives the change since the last call and stores the new value: after 100, a reading of 130 gives
// 30, and asking again without movement gives 0.
int32_t speed(int32_t current, int& last) {
    int32_t change = current - last;
    last = current;
    return change;
}
int32_t MouseXSpeed() { return speed(mouseX(), state.lastX); }
int32_t MouseYSpeed() { return speed(mouseY(), state.lastY); }
int32_t MouseZSpeed() { return speed(mouseZ(), state.lastZ); }
void FlushMouse() { mouse().flush(); }
void MoveMouse(int32_t x, int32_t y) {
    // The target becomes the last seen position, so the jump itself does not show up in
    // MouseXSpeed and MouseYSpeed. The wheel's last value is left alone.
    state.lastX = x;
    state.lastY = y;
    state.driver->moveMouse(x, y);
}

int32_t JoyType(int32_t port) { return state.driver->joystickType(port); }
int32_t JoyDown(int32_t button, int32_t port) {
    JoystickDevice* device = joystick(port);
    // A port without a joystick gives 0 here and in the other joystick queries, and is no error.
    return device ? device->isDown(button) : 0;
}
int32_t JoyHit(int32_t button, int32_t port) {
    JoystickDevice* device = joystick(port);
    return device ? device->hit(button) : 0;
}
int32_t GetJoy(int32_t port) {
    JoystickDevice* device = joystick(port);
    return device ? device->next() : 0;
}
int32_t WaitJoy(int32_t port) {
    // Without this test, waiting on an empty port would go on until the program ends, since the
    // lookup below would give 0 each time.
    if (!joystick(port)) return 0;
    return waitFor([port] {
        JoystickDevice* device = joystick(port);
        return device ? device->next() : 0;
    });
}

float joyAxis(int axis, int32_t port) {
    JoystickDevice* device = joystick(port);
    return device ? device->axis(axis) : 0.0f;
}
// The axis is a template argument, so each axis has a function of its own that link can register
// under its own name.
template <int Axis>
float JoyAxis(int32_t port) {
    return joyAxis(Axis, port);
}
template <int Axis>
float JoyAngle(int32_t port) {
    // Scales the axis value to degrees, so 0.5 becomes 90.
    return joyAxis(Axis, port) * 180.0f;
}
template <int Axis>
int32_t JoyDir(int32_t port) {
    return axisDirection(joyAxis(Axis, port));
}
void FlushJoy() {
    // The port stays below the joystick count, so the lookup can't give null.
    for (int port = 0; port < state.driver->joystickCount(); ++port) joystick(port)->flush();
}

void EnableDirectInput(int32_t enable) { window().enableDirectInput(enable != 0); }
int32_t DirectInputEnabled() { return window().directInputEnabled(); }

class InputModule final : public RuntimeModule {
public:
    const char* name() const override { return "input"; }
    bool create() override {
        // The factory is set first, so that it is in place when the window opens its input below.
        setInputDriverFactory([](AppWindow& window) { return std::make_unique<DeviceInputDriver>(window); });
        InputDriver* driver = window().openInput(0);
        // The cast gives null if the window returns no driver or one of another type. The new
        // state also sets the last mouse values back to 0.
        state = InputState{dynamic_cast<DeviceInputDriver*>(driver)};
        if (state.driver) return true;
        // A driver that the commands can't use is closed again before create reports failure.
        window().closeInput(driver);
        return false;
    }
    void link(Registrar& r) override {
        // In these strings % stands for an integer and # for a float. The mark before the name is
        // the result type, and those after it introduce the parameters.
        r.function<&KeyDown>("%KeyDown%key");
        r.function<&KeyHit>("%KeyHit%key");
        r.function<&GetKey>("%GetKey");
        r.function<&WaitKey>("%WaitKey");
        r.function<&FlushKeys>("FlushKeys");
        r.function<&MouseDown>("%MouseDown%button");
        r.function<&MouseHit>("%MouseHit%button");
        r.function<&GetMouse>("%GetMouse");
        r.function<&WaitMouse>("%WaitMouse");
        // A second name for the same function, as with JoyWait below.
        r.function<&WaitMouse>("%MouseWait");
        r.function<&MouseX>("%MouseX");
        r.function<&MouseY>("%MouseY");
        r.function<&MouseZ>("%MouseZ");
        r.function<&MouseXSpeed>("%MouseXSpeed");
        r.function<&MouseYSpeed>("%MouseYSpeed");
        r.function<&MouseZSpeed>("%MouseZSpeed");
        r.function<&FlushMouse>("FlushMouse");
        r.function<&MoveMouse>("MoveMouse%x%y");
        // When the port is left out it is 0, the first joystick.
        r.function<&JoyType>("%JoyType%port=0");
        r.function<&JoyDown>("%JoyDown%button%port=0");
        r.function<&JoyHit>("%JoyHit%button%port=0");
        r.function<&GetJoy>("%GetJoy%port=0");
        r.function<&WaitJoy>("%WaitJoy%port=0");
        r.function<&WaitJoy>("%JoyWait%port=0");
        // Axes 0 to 4 are given as they are and 5 to 7 as angles. The numbers must match the order
        // in which the joystick device fills its axes.
        r.function<&JoyAxis<0>>("#JoyX%port=0");
        r.function<&JoyAxis<1>>("#JoyY%port=0");
        r.function<&JoyAxis<2>>("#JoyZ%port=0");
        r.function<&JoyAxis<3>>("#JoyU%port=0");
        r.function<&JoyAxis<4>>("#JoyV%port=0");
        r.function<&JoyAngle<5>>("#JoyPitch%port=0");
        r.function<&JoyAngle<6>>("#JoyYaw%port=0");
        r.function<&JoyAngle<7>>("#JoyRoll%port=0");
        r.function<&JoyDir<0>>("%JoyXDir%port=0");
        r.function<&JoyDir<1>>("%JoyYDir%port=0");
        r.function<&JoyDir<2>>("%JoyZDir%port=0");
        r.function<&JoyDir<3>>("%JoyUDir%port=0");
        r.function<&JoyDir<4>>("%JoyVDir%port=0");
        r.function<&FlushJoy>("FlushJoy");
        r.function<&EnableDirectInput>("EnableDirectInput%enable");
        r.function<&DirectInputEnabled>("%DirectInputEnabled");
    }
    void destroy() override {
        // The driver is tested first, so after a failed create no current window is needed here.
        if (state.driver) window().closeInput(state.driver);
        state = InputState{};
    }
};

}  // namespace

RuntimeModule& inputModule() {
    // The module is built on the first call, and later calls return the same object.
    static InputModule module;
    return module;
}

}  // namespace vexil
