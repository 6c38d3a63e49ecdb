/*
 * Presents SDL devices as JoystickSource objects that share one layout of axis slots, buttons and
 * hat. After startJoysticks() succeeds, openJoysticks() wraps each device in a Gamepad or a
 * RawJoystick. Joystick events are switched off, so poll() has to update SDL before read() can see
 * new values. Each source owns its SDL handle and closes it when destroyed, so the sources must be
 * gone before stopJoysticks() ends the subsystem.
 */
#include "platform/input/SdlJoysticks.h"

#include <SDL.h>

#include <algorithm>

namespace vexil {
namespace {

// An axis the device lacks keeps the default range, so its 0 reads as -1.
constexpr AxisRange kSdlAxisRange{-32768, 65535};

// Axis slots: 0 x, 1 y, 2 z, 3 slider 1, 4 slider 2, 5 x-rotation, 6 y-rotation, 7 z-rotation.
// Raw joystick axes come in the kernel's order: x, y, z, rx, ry, rz, throttle, rudder.
constexpr int kRawAxisSlot[kJoystickAxes] = {0, 1, 2, 5, 6, 7, 3, 4};

// SDL's hat is a set of direction bits, so a diagonal is two bits together: up and right give
// 4500. Centred and contradictory sets, such as left with right, match no case and give -1.
int32_t hatAngle(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return -1;
    }
}

// A device without a controller mapping. Its axes are told apart only by their index, which
// kRawAxisSlot turns into a slot.
class RawJoystick final : public JoystickSource {
public:
    // Takes over an open handle; the destructor closes it, so the caller must not.
    explicit RawJoystick(SDL_Joystick* joystick) : joystick_(joystick) {}
    ~RawJoystick() override { SDL_JoystickClose(joystick_); }
    int type() const override { return 2; }
    // The table leads from raw axis to slot, so the slot is found by searching the axes the device
    // has. With four axes, slot 5 is found at raw axis 3, while slot 3 belongs to raw axis 6 and
    // gets the default range.
    AxisRange range(int slot) const override {
        int axes = std::min(SDL_JoystickNumAxes(joystick_), kJoystickAxes);
        for (int i = 0; i < axes; ++i)
            if (kRawAxisSlot[i] == slot) return kSdlAxisRange;
        return {};
    }
    bool poll() override {
        // Updates SDL's joystick state, including whether the device is still attached, which the
        // next line asks.
        SDL_JoystickUpdate();
        return SDL_JoystickGetAttached(joystick_);
    }
    // SDL needs no claim on the device, so being attached is enough. A handle whose device was
    // unplugged stays detached; the device has to be opened anew after it returns.
    bool acquire() override { return SDL_JoystickGetAttached(joystick_); }
    bool read(JoystickState& state) override {
        // Starts from the defaults, so missing axes read 0, missing buttons false and a missing
        // hat -1.
        state = {};
        int axes = std::min(SDL_JoystickNumAxes(joystick_), kJoystickAxes);
        for (int i = 0; i < axes; ++i) state.axes[kRawAxisSlot[i]] = SDL_JoystickGetAxis(joystick_, i);
        // Buttons beyond the 31st are dropped to stay inside the array.
        int buttons = std::min(SDL_JoystickNumButtons(joystick_), kJoystickButtons);
        for (int i = 0; i < buttons; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick_, i);
        if (SDL_JoystickNumHats(joystick_) > 0) state.hat = hatAngle(SDL_JoystickGetHat(joystick_, 0));
        return true;
    }

private:
    SDL_Joystick* joystick_;
};

// A gamepad as the common pads present themselves to games: the left stick on x and y, the
// triggers together on z (left above the centre, right below), the right stick on the x and
// y rotations, the directional pad as the hat.
class Gamepad final : public JoystickSource {
public:
    explicit Gamepad(SDL_GameController* controller) : controller_(controller) {}
    ~Gamepad() override { SDL_GameControllerClose(controller_); }
    int type() const override { return 1; }
    // Tests the same controls as read(), and the two must agree. If a missing axis got the SDL
    // range, its 0 would scale to about the centre instead of -1. Slots 3, 4 and 7 have no control
    // here and take the default range.
    AxisRange range(int slot) const override {
        auto has = [&](SDL_GameControllerAxis which) { return SDL_GameControllerHasAxis(controller_, which); };
        bool present = false;
        switch (slot) {
            case 0: present = has(SDL_CONTROLLER_AXIS_LEFTX); break;
            case 1: present = has(SDL_CONTROLLER_AXIS_LEFTY); break;
            // One trigger is enough for the slot; the other then adds 0 to the difference in
            // read().
            case 2: present = has(SDL_CONTROLLER_AXIS_TRIGGERLEFT) || has(SDL_CONTROLLER_AXIS_TRIGGERRIGHT); break;
            case 5: present = has(SDL_CONTROLLER_AXIS_RIGHTX); break;
            case 6: present = has(SDL_CONTROLLER_AXIS_RIGHTY); break;
            default: break;
        }
        return present ? kSdlAxisRange : AxisRange{};
    }
    bool poll() override {
        SDL_GameControllerUpdate();
        return SDL_GameControllerGetAttached(controller_);
    }
    bool acquire() override { return SDL_GameControllerGetAttached(controller_); }
    bool read(JoystickState& state) override {
        state = {};
        auto axis = [&](SDL_GameControllerAxis which) {
            return int32_t(SDL_GameControllerGetAxis(controller_, which));
        };
        auto has = [&](SDL_GameControllerAxis which) { return SDL_GameControllerHasAxis(controller_, which); };
        if (has(SDL_CONTROLLER_AXIS_LEFTX)) state.axes[0] = axis(SDL_CONTROLLER_AXIS_LEFTX);
        if (has(SDL_CONTROLLER_AXIS_LEFTY)) state.axes[1] = axis(SDL_CONTROLLER_AXIS_LEFTY);
        // SDL triggers run from 0 to 32767, so the difference stays within -32767 to 32767 and
        // inside the SDL range. Left fully pulled alone gives 32767, scaled to +1; both fully
        // pulled cancel to 0, the centre.
        if (has(SDL_CONTROLLER_AXIS_TRIGGERLEFT) || has(SDL_CONTROLLER_AXIS_TRIGGERRIGHT))
            state.axes[2] = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        if (has(SDL_CONTROLLER_AXIS_RIGHTX)) state.axes[5] = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        if (has(SDL_CONTROLLER_AXIS_RIGHTY)) state.axes[6] = axis(SDL_CONTROLLER_AXIS_RIGHTY);
        // Buttons in the pads' usual order: A, B, X, Y, shoulders, back, start, stick clicks,
        // guide, then the extra buttons and paddles.
        static constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                                SDL_CONTROLLER_BUTTON_B,
                                                                SDL_CONTROLLER_BUTTON_X,
                                                                SDL_CONTROLLER_BUTTON_Y,
                                                                SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                                SDL_CONTROLLER_BUTTON_BACK,
                                                                SDL_CONTROLLER_BUTTON_START,
                                                                SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                                SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                                SDL_CONTROLLER_BUTTON_GUIDE,
                                                                SDL_CONTROLLER_BUTTON_MISC1,
                                                                SDL_CONTROLLER_BUTTON_PADDLE1,
                                                                SDL_CONTROLLER_BUTTON_PADDLE2,
                                                                SDL_CONTROLLER_BUTTON_PADDLE3,
                                                                SDL_CONTROLLER_BUTTON_PADDLE4,
                                                                SDL_CONTROLLER_BUTTON_TOUCHPAD};
        // The place in the table fixes the button number programs see: A at index 0 becomes button
        // 1, the touchpad at index 16 button 17. Reordering the table renumbers buttons, and it
        // may not outgrow the 31 entries of the state.
        for (size_t i = 0; i < std::size(kButtons); ++i)
            state.buttons[i] = SDL_GameControllerGetButton(controller_, kButtons[i]);
        state.hat = hatAngle(dpad());
        return true;
    }

private:
    // Builds the same bits a real hat would report, so hatAngle() serves both kinds of device.
    Uint8 dpad() const {
        Uint8 hat = SDL_HAT_CENTERED;
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
        return hat;
    }

    SDL_GameController* controller_;
};

}  // namespace

bool startJoysticks() {
    // A program without a display has a hidden window that never takes the focus; its
    // joysticks must still be read.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Starting the controller subsystem also starts SDL's joystick subsystem, which the raw
    // devices need. On failure the event states are left as they were.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Joysticks are polled on demand; their events would only fill the queue.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    return true;
}

// Balances one successful startJoysticks(), since SDL counts subsystem starts. The event states
// are global, so they are turned back on for other users of the subsystem.
void stopJoysticks() {
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_GameControllerEventState(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<std::unique_ptr<JoystickSource>> openJoysticks() {
    std::vector<std::unique_ptr<JoystickSource>> joysticks;
    // Lets SDL notice newly attached devices before they are counted.
    SDL_JoystickUpdate();
    for (int index = 0, count = SDL_NumJoysticks(); index < count; ++index) {
        // A controller that fails to open is skipped, not tried again as a raw joystick.
        if (SDL_IsGameController(index)) {
            if (SDL_GameController* controller = SDL_GameControllerOpen(index))
                joysticks.push_back(std::make_unique<Gamepad>(controller));
        } else if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
            joysticks.push_back(std::make_unique<RawJoystick>(joystick));
        }
    }
    return joysticks;
}

}  // namespace vexil
