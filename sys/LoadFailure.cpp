#include "sys/LoadFailure.h"

#include <utility>

namespace vexil::sys {
namespace {
// Per thread: a reason noted by another thread (the audio kit's) is not the command's.
thread_local std::string noted;
}  // namespace

void noteLoadFailure(std::string reason) {
    if (noted.empty()) noted = std::move(reason);
}

std::string takeLoadFailure() { return std::exchange(noted, std::string()); }

}  // namespace vexil::sys
