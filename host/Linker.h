// Links a module image against the runtime's registered symbols, once per process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "guest/GuestAddress.h"

namespace vexil {

class RuntimeHost;

constexpr const char* kUnableToRunModule = "Unable to run Vexil Basic module";
constexpr const char* kCantFindSymbol = "Can't find symbol: ";

// A link that cannot complete: the message box text and the process's exit code.
struct LinkFailure {
    std::string message;
    int exitCode;
};

// Collects the runtime's symbols from `host`, copies the code into the guest's code block and
// applies every fix-up. `image` is nothing when the module could not be found. Throws LinkFailure.
guest::GuestAddr linkModule(RuntimeHost& host, std::optional<std::span<const uint8_t>> image);

}  // namespace vexil
