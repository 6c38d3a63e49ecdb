// Test helpers: compile C into x86 ELF objects, link module images and run them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/ModuleImage.h"

namespace vexil::test {

// Compiles `source` with the flags module objects are built with, then `extraFlags`
// (which may override them). Fails the current test and returns nothing if gcc fails.
std::vector<uint8_t> compileC(const std::string& source, const std::string& extraFlags = "");

// Applies the image's fix-ups for a load at `base`, resolving names against the module's
// own symbols first, then `runtime`.
std::vector<uint8_t> linkModule(const ModuleImage& image, uint32_t base,
                                const std::map<std::string, uint32_t>& runtime);

// Calls the module's entry in a 32-bit x86 emulator and returns EAX. The runtime offers
// `_fend(x)`, returning x + 100, and the bytes "ABCDEFGH" at `_vxBuf`.
int32_t runModule(const ModuleImage& image, uint32_t base);

int32_t loadLe32(const std::vector<uint8_t>& bytes, size_t at);

}  // namespace vexil::test
