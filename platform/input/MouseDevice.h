// The mouse: axes 0 and 1 are the position on the display, axis 2 the wheel (120 a notch);
// buttons 1 left, 2 right, 3 middle. Fed by the window's mouse events, or, while acquired,
// reading relative motion, wheel and buttons straight from the event queue.
#pragma once

#include "platform/input/InputDevice.h"

union SDL_Event;

namespace vexil {

class AppWindow;

class MouseDevice final : public InputDevice {
public:
    static constexpr int kWheelStep = 120;

    explicit MouseDevice(AppWindow& window) : window_(window) {}

    void update() override;
    // Relative motion hides the pointer; where the video driver has none, motion events still
    // carry relative moves, so the mouse counts as acquired either way.
    bool acquire();
    void release();
    bool acquired() const { return acquired_; }

    // Direct reading: one motion, button or wheel event.
    void apply(const SDL_Event& event);

private:
    void readQueuedEvents();
    void apply(const SDL_Event& event, int& dx, int& dy);
    void move(int dx, int dy);

    AppWindow& window_;
    bool acquired_ = false;
    bool relativeMode_ = false;
};

// The mouse button of an SDL button: 1, 2, 3, or 0 for the others.
int mouseButtonOf(int sdlButton);

}  // namespace vexil
