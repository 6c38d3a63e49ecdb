/*
 * Polls a JoystickSource, acquires it again when a poll fails, and turns each reading into scaled
 * axes and button states. When acquiring, polling or reading fails, update() returns early and the
 * axes and buttons keep their last values.
 */
#include "platform/input/JoystickDevice.h"

namespace vexil {

int axisDirection(float value) {
    constexpr float kThird = 0.33333334f;
    return value < -kThird ? -1 : value > kThird ? 1 : 0;
}

JoystickDevice::JoystickDevice(std::unique_ptr<JoystickSource> source, std::function<void()> pump, Clock clock)
    : source_(std::move(source)), pump_(std::move(pump)), clock_(std::move(clock)), type_(source_->type()) {
    for (int axis = 0; axis < kJoystickAxes; ++axis) {
        ranges_[axis] = source_->range(axis);
        // update() divides by the span, so a zero span gives way to the default range.
        if (ranges_[axis].span == 0) ranges_[axis] = AxisRange{};
    }
}

void JoystickDevice::update() {
    uint32_t now = clock_();
    // Unsigned subtraction survives a clock wrap: last 0xFFFFFFFF and now 1 differ by 2, still
    // below 3.
    if (polled_ && now - lastPoll_ < kPollInterval) return;
    if (!acquired_ || !source_->poll()) {
        acquired_ = false;
        pump_();
        acquired_ = source_->acquire();
        if (!acquired_ || !source_->poll()) return;
    }
    polled_ = true;
    lastPoll_ = clock_();
    if (!source_->read(state_)) return;
    for (int axis = 0; axis < kJoystickAxes; ++axis) {
        const AxisRange& range = ranges_[axis];
        setAxis(axis, float(state_.axes[axis] - range.minimum) / float(range.span) * 2.0f - 1.0f);
    }
    for (int button = 1; button <= kJoystickButtons; ++button) setState(button, state_.buttons[button - 1]);
}

}  // namespace vexil
