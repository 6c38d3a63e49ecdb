/*
 * Says in words why a file cannot run as a program, or returns nothing if no reason is found.
 * whyNotAProgram first settles the kind of file, then hands the module bytes it finds to
 * whyNotAModuleImage. Each text starts with a verb, so that a subject or an outer phrase can go in
 * front.
 */
#include "cli/ProgramFile.h"

#include <cstring>

#include "guest/GuestAddress.h"
#include "host/ImageSource.h"
#include "host/LittleEndian.h"
#include "host/ModuleImage.h"

namespace vexil {
namespace {

constexpr uint16_t kElfRelocatable = 1;

bool isElf(std::span<const uint8_t> file) {
    return file.size() >= 4 && std::memcmp(file.data(),
                                           "\x7f"
                                           "ELF",
                                           4) == 0;
}

bool isWindowsExecutable(std::span<const uint8_t> file) { return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'; }

std::optional<std::string> whyNotAModuleImage(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return "is empty";
    if (parseModuleImage(bytes)) return std::nullopt;
    std::optional<uint32_t> codeSize = loadLe32(bytes, 0);
    if (!codeSize || *codeSize > guest::kArenaBase - guest::kCodeBase) return "is not a module image";
    // The size was read from the first 4 bytes, so the subtraction cannot wrap. A 100-byte file
    // that claims 200 bytes of code has only 96 left and ends inside its code.
    if (*codeSize > bytes.size() - 4) return "is a truncated module image: it ends inside its code";
    return "is a truncated or damaged module image: its symbol and fix-up tables end early";
}

}  // namespace

std::optional<std::string> whyNotAProgram(std::span<const uint8_t> file) {
    if (file.empty()) return "is empty";
    // Has to come before the ELF test, which would turn away a packed ELF executable as carrying
    // no module.
    if (auto packed = packedModuleOf(file)) {
        if (auto why = whyNotAModuleImage(*packed)) return "is a packed game whose module " + *why;
        return std::nullopt;
    }
    if (isElf(file)) {
        if (loadLe16(file, 16) == kElfRelocatable)
            return "is an ELF object file, not a module image: build a module from it with `vexil module`";
        return "is an executable that carries no module (`vexil pack` makes one that does)";
    }
    if (isWindowsExecutable(file)) {
        auto module = moduleBytesOf(file);
        if (!module) return "is a Windows executable without a program module (resource 1111)";
        if (auto why = whyNotAModuleImage(*module)) return "is a Windows executable whose program module " + *why;
        return std::nullopt;
    }
    return whyNotAModuleImage(file);
}

}  // namespace vexil
