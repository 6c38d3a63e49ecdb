// Arithmetic that compiled code calls instead of emitting it inline.
#pragma once

#include <cstdint>

namespace vexil {

int32_t vxAbs(int32_t value);
int32_t vxSgn(int32_t value);
int32_t vxMod(int32_t a, int32_t b);
float vxFAbs(float value);
float vxFSgn(float value);
float vxFMod(float a, float b);
float vxFPow(float a, float b);

}  // namespace vexil
