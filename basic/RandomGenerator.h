// The language's pseudo-random generator: the minimal standard generator with multiplier 48271,
// one process-wide state, stepped by Rnd and Rand and reseeded by SeedRnd.
#pragma once

#include <cstdint>

namespace vexil {

class RandomGenerator {
public:
    static constexpr int32_t kInitialState = 0x1234;

    // Advances the state and returns (2k + 1) / 131072 for k its low 16 bits: strictly between
    // 0 and 1.
    float step();
    // Keeps only the low 16 bits of `seed`; 0 becomes 1.
    void seed(int32_t seed);
    void reset() { state_ = kInitialState; }
    int32_t state() const { return state_; }

private:
    int32_t state_ = kInitialState;
};

// The generator the math commands use.
RandomGenerator& randomGenerator();

}  // namespace vexil
