// A point in time a wait must not pass, on the monotonic clock.
#pragma once

#include <algorithm>
#include <chrono>

namespace vexil::sys {

class Deadline {
public:
    // `milliseconds` from now; 0 or less is a deadline that has passed already.
    explicit Deadline(int milliseconds)
        : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0))) {}

    // Whole milliseconds left, rounded up so that a wait never ends early; never negative.
    int remaining() const {
        auto left = end_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return 0;
        return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }

private:
    std::chrono::steady_clock::time_point end_;
};

}  // namespace vexil::sys
