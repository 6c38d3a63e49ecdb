#include "basic/RandomGenerator.h"

namespace vexil {
namespace {

// Schrage's factors for 48271 modulo 2^31 - 1: no intermediate leaves 32 bits.
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQuotient = 44488;  // (2^31 - 1) div 48271
constexpr int32_t kRemainder = 3399;  // (2^31 - 1) mod 48271
constexpr int32_t kModulus = 0x7FFFFFFF;

}  // namespace

float RandomGenerator::step() {
    int32_t s = (state_ % kQuotient) * kMultiplier - (state_ / kQuotient) * kRemainder;
    if (s < 0) s += kModulus;
    state_ = s;
    // 2k + 1 needs 17 bits: the quotient is exact in single precision.
    return float(2 * (s & 0xFFFF) + 1) / 131072.0f;
}

void RandomGenerator::seed(int32_t seed) {
    state_ = seed & 0xFFFF;
    if (state_ == 0) state_ = 1;
}

RandomGenerator& randomGenerator() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace vexil
