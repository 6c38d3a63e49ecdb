/*
 * Supplies integer and float arithmetic with its edge cases settled, such as zero and overflowing
 * divisors.
 */
#include "basic/NumericHelpers.h"

#include <cmath>

#include "host/VxEx.h"

namespace vexil {

// Negating as unsigned avoids signed overflow: -2147483648 comes back unchanged.
int32_t vxAbs(int32_t value) { return value >= 0 ? value : int32_t(0u - uint32_t(value)); }

int32_t vxSgn(int32_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

int32_t vxMod(int32_t a, int32_t b) {
    if (b == 0) runtimeError("Integer divide by zero");
    if (b == -1) return 0;  // also for the one quotient that overflows
    return a % b;
}

float vxFAbs(float value) { return value >= 0 ? value : -value; }

float vxFSgn(float value) { return value > 0 ? 1.0f : value == 0 ? 0.0f : -1.0f; }

float vxFMod(float a, float b) { return std::fmod(a, b); }

float vxFPow(float a, float b) { return std::pow(a, b); }

}  // namespace vexil
