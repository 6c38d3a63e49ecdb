// The millisecond counter of the system: a monotonic clock, 32 bits wide, wrapping around.
#pragma once

#include <cstdint>

namespace vexil::sys {

uint32_t milliseconds();

}  // namespace vexil::sys
