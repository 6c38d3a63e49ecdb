/*
 * Turns SDL mouse events into axis and button states. While acquired, update() drains the event
 * queue itself; otherwise it leaves the work to the window's idle(). Buttons and wheel take effect
 * event by event, but motion is summed over a batch and applied once by move().
 */
#include "platform/input/MouseDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/AppWindow.h"

namespace vexil {

int mouseButtonOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

void MouseDevice::update() {
    if (acquired_)
        readQueuedEvents();
    else
        window_.idle();
}

bool MouseDevice::acquire() {
    // Skipped when already acquired, so relativeMode_ keeps the result of the first call and
    // release() knows whether there is a mode to turn off.
    if (!acquired_) relativeMode_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    acquired_ = true;
    return true;
}

void MouseDevice::release() {
    if (relativeMode_) SDL_SetRelativeMouseMode(SDL_FALSE);
    relativeMode_ = false;
    acquired_ = false;
}

void MouseDevice::readQueuedEvents() {
    SDL_PumpEvents();
    SDL_Event events[64];
    int dx = 0, dy = 0;
    // Takes at most 64 events; later ones wait for the next update.
    int count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    for (int i = 0; i < count; ++i) apply(events[i], dx, dy);
    // Clamping happens once, on the sum: from x = 0, moves of -5 and +5 end at 0, where clamping
    // each would end at 5.
    move(dx, dy);
}

void MouseDevice::apply(const SDL_Event& event) {
    int dx = 0, dy = 0;
    apply(event, dx, dy);
    move(dx, dy);
}

// Relative motion moves the position on an open display, kept inside it.
void MouseDevice::move(int dx, int dy) {
    DisplayDriver* display = window_.display();
    if (!display || (dx == 0 && dy == 0)) return;
    int x = int(std::trunc(axisValue(0) + float(dx))), y = int(std::trunc(axisValue(1) + float(dy)));
    // The inner max keeps the upper bound from falling below 0, which std::clamp doesn't allow. A
    // width of 640 gives 0 to 639.
    setAxis(0, float(std::clamp(x, 0, std::max(display->width() - 1, 0))));
    setAxis(1, float(std::clamp(y, 0, std::max(display->height() - 1, 0))));
}

void MouseDevice::apply(const SDL_Event& event, int& dx, int& dy) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            dx += event.motion.xrel;
            dy += event.motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (int button = mouseButtonOf(event.button.button)) setState(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reports a flipped wheel with the sign reversed; negating it restores the usual
            // direction.
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            setAxis(2, axisValue(2) + float(notches * kWheelStep));
            break;
        }
        default: break;
    }
}

}  // namespace vexil
