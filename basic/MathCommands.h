// The math commands: trigonometry in degrees, rounding, exponentials and logarithms, and the
// random numbers. Every float is IEEE single precision.
#pragma once

#include <cstdint>

namespace vexil {

float Sin(float degrees);
float Cos(float degrees);
float Tan(float degrees);
float ASin(float value);
float ACos(float value);
float ATan(float value);
// The angle of the point (x, y).
float ATan2(float y, float x);
float Sqr(float value);
float Floor(float value);
float Ceil(float value);
float Exp(float value);
float Log(float value);
float Log10(float value);
// Strictly between from and to.
float Rnd(float from, float to);
// From the closed range between from and to, in either order.
int32_t Rand(int32_t from, int32_t to);
void SeedRnd(int32_t seed);

}  // namespace vexil
