// Combines the objects and archives of a module into one relocatable object with the system's
// linker (binutils' `ld -r`), adding what freestanding 32-bit code compiled by gcc calls without
// defining it: the runtime's own memory functions (GuestSupport.h) and gcc's 32-bit libgcc
// (64-bit division and the like).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/tools/ModuleBuildError.h"

namespace vexil {

// The combined object's bytes. Archive members are taken as the inputs need them, in any order
// of the archives. Throws ModuleBuildError when the linker cannot be run or fails (it has then
// told why on standard error).
std::vector<uint8_t> linkRelocatable(const std::vector<std::string>& inputs);

// gcc's 32-bit libgcc.a (gcc -m32 -print-libgcc-file-name), or "" when there is none (no
// gcc-multilib).
std::string libgccArchive();

}  // namespace vexil
