// Where a joystick's readings come from: the raw state of its eight axes and 31 buttons,
// and each axis's value range.
#pragma once

#include <array>
#include <cstdint>

namespace vexil {

// Axes in the order programs see them: x, y, z, slider 1, slider 2, x-, y- and z-rotation.
constexpr int kJoystickAxes = 8;
constexpr int kJoystickButtons = 31;

struct JoystickState {
    std::array<int32_t, kJoystickAxes> axes{};  // 0 for an axis the device lacks
    std::array<bool, kJoystickButtons> buttons{};
    int32_t hat = -1;  // the first hat in hundredths of a degree clockwise from up; -1 centred
};

struct AxisRange {
    int32_t minimum = 0;
    int32_t span = 65535;
};

class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    // 1 for a gamepad, 2 for any other joystick.
    virtual int type() const = 0;
    virtual AxisRange range(int axis) const = 0;
    // Refreshes the readings; false when the device is gone.
    virtual bool poll() = 0;
    virtual bool acquire() = 0;
    virtual bool read(JoystickState& state) = 0;
};

}  // namespace vexil
