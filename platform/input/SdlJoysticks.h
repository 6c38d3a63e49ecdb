// Joysticks and game controllers through SDL: devices SDL's controller database knows are
// gamepads (type 1) read through the controller mapping; the others (type 2) by raw axes.
#pragma once

#include <memory>
#include <vector>

#include "platform/input/JoystickSource.h"

namespace vexil {

// Starts SDL's joystick support; false when it is not available (no joysticks then).
bool startJoysticks();
void stopJoysticks();

// Opens every attached joystick in enumeration order; devices that can't be opened are skipped.
std::vector<std::unique_ptr<JoystickSource>> openJoysticks();

}  // namespace vexil
