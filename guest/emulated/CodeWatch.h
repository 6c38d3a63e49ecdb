// A check for tests: remembers the bytes of every block of code the guest CPU runs and finds any
// later change to them. The engine's translated code does not follow such a change (Unicorn 2.1
// stops watching stores into pages that hold translated code), so nothing may write into code
// once it has run. Switched on by VEXIL_CHECK_CODE_WRITES=1 (the test suite sets it).
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "guest/GuestAddress.h"
#include "guest/GuestMemory.h"

struct uc_struct;

namespace vexil::guest {

class CodeWatch {
public:
    static bool wanted();

    CodeWatch(uc_struct* cpu, const GuestMemory& memory);
    CodeWatch(const CodeWatch&) = delete;
    CodeWatch& operator=(const CodeWatch&) = delete;

    // The start of the first block that ran and has changed since.
    std::optional<GuestAddr> firstChanged() const;
    // Ends the process with a message when a block that ran has changed.
    void verify() const;

private:
    static void onBlock(uc_struct* cpu, uint64_t address, uint32_t size, void* self);

    const GuestMemory& memory_;
    std::unordered_map<GuestAddr, std::vector<uint8_t>> blocks_;
};

}  // namespace vexil::guest
