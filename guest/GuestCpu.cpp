/*
 * Chooses the CPU backend and hands out the two fixed guest regions that both backends share:
 * runtime data, given out upwards and never taken back, and the code block, mapped once.
 */
#include "guest/GuestCpu.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "guest/emulated/EmulatedCpu.h"
#if defined(__x86_64__)
#include "guest/native/NativeCpu.h"
#endif

namespace vexil::guest {

const char* backendName(CpuBackend backend) { return backend == CpuBackend::Native ? "native" : "emulated"; }

std::optional<CpuChoice> parseCpuChoice(std::string_view text) {
    if (text == "auto") return CpuChoice::Auto;
    if (text == "native") return CpuChoice::Native;
    if (text == "emulated") return CpuChoice::Emulated;
    return std::nullopt;
}

GuestAddr GuestCpu::allocateRuntimeData(uint32_t size) {
    uint32_t rounded = (size + 3) & ~3u;
    // The first test catches sizes that wrap to 0 when rounded; the second adds in 64 bits so the
    // sum can't wrap. A first request of 5 bytes takes 8, at 0x20010.
    if (rounded < size || runtimeDataNext_ + uint64_t(rounded) > kRuntimeDataBase + kRuntimeDataSize)
        throw std::length_error("runtime data area exhausted");
    GuestAddr address = runtimeDataNext_;
    runtimeDataNext_ += rounded;
    return address;
}

GuestAddr GuestCpu::mapCodeBlock(uint32_t size) {
    if (codeMapped_) throw std::logic_error("the code block is mapped once");
    uint64_t rounded = roundUpToPage(std::max<uint32_t>(size, 1));
    if (kCodeBase + rounded > kArenaBase) throw std::length_error("code block too large");
    memory_->map(kCodeBase, uint32_t(rounded), kRead | kWrite | kExecute);
    codeMapped_ = true;
    return kCodeBase;
}

#if !defined(__x86_64__)
bool nativeCpuAvailable(std::string* why) {
    if (why) *why = "not an x86-64 host";
    return false;
}
#endif

std::unique_ptr<GuestCpu> createCpu(CpuChoice choice) {
    std::string why;
    bool warn = choice == CpuChoice::Native;  // auto on a host without 32-bit code stays quiet
    if (choice != CpuChoice::Emulated && nativeCpuAvailable(&why)) {
#if defined(__x86_64__)
        if (std::unique_ptr<GuestCpu> native = NativeCpu::create(&why)) return native;
#endif
        // Reached only when the host passed the check but no native CPU could be made, so auto
        // warns here too, with the reason `create` left in `why`.
        warn = true;
    }
    if (warn) std::fprintf(stderr, "vexil: warning: no native CPU (%s); program code runs emulated\n", why.c_str());
    return std::make_unique<EmulatedCpu>();
}

}  // namespace vexil::guest
