// A joystick: axes 0-7 scaled to -1 .. +1 from each axis's range, buttons 1-31. Polled at most
// every 3 ms however often it is queried; a device that stops answering is acquired again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/input/InputDevice.h"
#include "platform/input/JoystickSource.h"

namespace vexil {

// -1 below -1/3, +1 above +1/3, else 0 (a third itself is 0).
int axisDirection(float value);

class JoystickDevice final : public InputDevice {
public:
    static constexpr uint32_t kPollInterval = 3;
    using Clock = std::function<uint32_t()>;

    // `pump` runs the window's message pump before a lost device is acquired again.
    JoystickDevice(std::unique_ptr<JoystickSource> source, std::function<void()> pump, Clock clock);

    void update() override;
    int type() const { return type_; }
    const JoystickState& state() const { return state_; }

private:
    std::unique_ptr<JoystickSource> source_;
    std::function<void()> pump_;
    Clock clock_;
    int type_;
    std::array<AxisRange, kJoystickAxes> ranges_;
    bool acquired_ = false;
    bool polled_ = false;
    uint32_t lastPoll_ = 0;
    JoystickState state_;
};

}  // namespace vexil
