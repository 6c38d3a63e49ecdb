// Links a module image against the runtime's registered symbols, once per process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "guest/GuestAddress.h"
#include "host/Fixups.h"

namespace vexil {

class RuntimeHost;

// Collects the runtime's symbols from `host`, copies the code into the guest's code block and
// applies every fix-up. `image` is nothing when the module could not be found. Throws LinkFailure.
guest::GuestAddr linkModule(RuntimeHost& host, std::optional<std::span<const uint8_t>> image);

}  // namespace vexil
