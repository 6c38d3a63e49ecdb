/*
 * Records presses by code in three separate forms: a held flag, a counter and a ring queue.
 * Reading one leaves the others alone, so a press fetched with next is still counted by hit.
 */
#include "platform/input/InputDevice.h"

namespace vexil {

bool InputDevice::downEvent(int code) {
    if (!validCode(code)) return false;
    down_[code] = 1;
    ++hits_[code];
    // The difference is the number of waiting presses: with put_ at 40 and get_ at 8, 32 wait and
    // this one is not queued, though it is already held and counted.
    if (put_ - get_ >= kQueueSize) return false;
    queue_[put_ % kQueueSize] = code;
    ++put_;
    return true;
}

void InputDevice::upEvent(int code) {
    if (validCode(code)) down_[code] = 0;
}

void InputDevice::setState(int code, bool pressed) {
    if (!validCode(code) || pressed == bool(down_[code])) return;
    if (pressed)
        downEvent(code);
    else
        down_[code] = 0;
}

void InputDevice::reset() {
    down_.fill(0);
    axes_.fill(0);
    hits_.fill(0);
    put_ = get_ = 0;
}

void InputDevice::flush() {
    // Updating first brings in presses that are still pending, so they are dropped too. Held flags
    // and axes stay, unlike in reset.
    update();
    hits_.fill(0);
    put_ = get_ = 0;
}

bool InputDevice::isDown(int code) {
    update();
    return validCode(code) && down_[code];
}

int InputDevice::hit(int code) {
    update();
    if (!validCode(code)) return 0;
    int count = hits_[code];
    hits_[code] = 0;
    return count;
}

int InputDevice::next() {
    update();
    return queueEmpty() ? 0 : take();
}

int InputDevice::take() { return queue_[get_++ % kQueueSize]; }

float InputDevice::axis(int index) {
    update();
    return index >= 0 && index < kAxes ? axes_[index] : 0.0f;
}

}  // namespace vexil
