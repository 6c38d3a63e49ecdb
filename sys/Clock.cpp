/*
 * Reads the monotonic clock as milliseconds; 32 bits wrap after about 49.7 days.
 */
#include "sys/Clock.h"

#include <time.h>

namespace vexil::sys {

uint32_t milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

}  // namespace vexil::sys
