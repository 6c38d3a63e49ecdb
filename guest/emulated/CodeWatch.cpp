/*
 * Copies the bytes of each guest code block when it first runs and later compares the copies with
 * guest memory. The engine calls onBlock during execution; `verify` is meant for when the engine
 * has stopped.
 */
#include "guest/emulated/CodeWatch.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vexil::guest {

bool CodeWatch::wanted() {
    const char* value = std::getenv("VEXIL_CHECK_CODE_WRITES");
    return value && std::strcmp(value, "1") == 0;
}

CodeWatch::CodeWatch(uc_struct* cpu, const GuestMemory& memory) : memory_(memory) {
    uc_hook hook;
    // A begin address above the end address (1, 0) makes Unicorn call the hook for blocks
    // anywhere.
    if (uc_hook_add(cpu, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&onBlock), this, 1, 0) != UC_ERR_OK)
        throw std::runtime_error("cannot watch the guest code");
}

void CodeWatch::onBlock(uc_struct*, uint64_t address, uint32_t size, void* opaque) {
    auto* self = static_cast<CodeWatch*>(opaque);
    auto [block, added] = self->blocks_.try_emplace(GuestAddr(address));
    // Only the first run is recorded, so later runs cannot replace the reference bytes. An
    // unreadable block keeps an empty entry, which firstChanged skips.
    if (!added || !self->memory_.readable(GuestAddr(address), size)) return;
    const uint8_t* bytes = self->memory_.host(GuestAddr(address));
    block->second.assign(bytes, bytes + size);
}

std::optional<GuestAddr> CodeWatch::firstChanged() const {
    for (const auto& [address, bytes] : blocks_)
        if (!bytes.empty() && std::memcmp(memory_.host(address), bytes.data(), bytes.size()) != 0) return address;
    return std::nullopt;
}

void CodeWatch::verify() const {
    if (std::optional<GuestAddr> changed = firstChanged()) {
        std::fprintf(stderr, "guest code at 0x%08x changed after it ran; the CPU would go on running the old code\n",
                     unsigned(*changed));
        std::abort();
    }
}

}  // namespace vexil::guest
