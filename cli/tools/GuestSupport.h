// The archive of guest functions modules get when they use them (memcpy, memmove, memset,
// memcmp), built from cli/tools/guest/ for 32-bit x86.
#pragma once

#include <cstdint>
#include <span>

namespace vexil {

std::span<const uint8_t> guestSupportArchive();

}  // namespace vexil
