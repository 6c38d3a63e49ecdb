#include "sys/LoadFailure.h"

#include <utility>

namespace vexil::sys {
namespace {
std::string noted;
}  // namespace

void noteLoadFailure(std::string reason) {
    if (noted.empty()) noted = std::move(reason);
}

std::string takeLoadFailure() { return std::exchange(noted, std::string()); }

}  // namespace vexil::sys
