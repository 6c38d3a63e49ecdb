#include "basic/MathCommands.h"

#include <bit>
#include <cmath>

#include "basic/RandomGenerator.h"

namespace vexil {
namespace {

// The only angle conversions there are: no other value of pi is used.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
static_assert(std::bit_cast<uint32_t>(kDegreesToRadians) == 0x3C8EFA35);
static_assert(std::bit_cast<uint32_t>(kRadiansToDegrees) == 0x42652EE1);

}  // namespace

float Sin(float degrees) { return std::sin(degrees * kDegreesToRadians); }

float Cos(float degrees) { return std::cos(degrees * kDegreesToRadians); }

float Tan(float degrees) { return std::tan(degrees * kDegreesToRadians); }

float ASin(float value) { return std::asin(value) * kRadiansToDegrees; }

float ACos(float value) { return std::acos(value) * kRadiansToDegrees; }

float ATan(float value) { return std::atan(value) * kRadiansToDegrees; }

float ATan2(float y, float x) { return std::atan2(y, x) * kRadiansToDegrees; }

float Sqr(float value) { return std::sqrt(value); }

float Floor(float value) { return std::floor(value); }

float Ceil(float value) { return std::ceil(value); }

float Exp(float value) { return std::exp(value); }

float Log(float value) { return std::log(value); }

float Log10(float value) { return std::log10(value); }

float Rnd(float from, float to) {
    float r = randomGenerator().step();
    return from + (to - from) * r;
}

int32_t Rand(int32_t from, int32_t to) {
    int64_t lo = from < to ? from : to;
    int64_t hi = from < to ? to : from;
    // The range size is at most 2^32: in 64 bits it never wraps, so the result stays in range.
    int64_t size = hi - lo + 1;
    float r = randomGenerator().step();
    // r has 17 significant bits and size at most 33: the product is exact in double and is
    // rounded once to single precision, then truncated.
    float product = float(double(r) * double(size));
    return int32_t(lo + int64_t(product));
}

void SeedRnd(int32_t seed) { randomGenerator().seed(seed); }

}  // namespace vexil
