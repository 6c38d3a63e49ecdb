// Guest memory at its own addresses: one reservation of the process's low 4 GiB (below
// AddressSanitizer's shadow in sanitized builds), its pages committed as they are mapped.
#pragma once

#include <memory>
#include <string>

#include "guest/GuestMemory.h"

namespace vexil::guest {

#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kNativeSpaceEnd = 0x7FFF0000;  // ASan's shadow starts at 0x7fff8000
#else
constexpr uint64_t kNativeSpaceEnd = kAddressSpaceSize;
#endif

class NativeMemory final : public GuestMemory {
public:
    // The reserved space, or nothing with the reason in `why` (another mapping is in the way).
    static std::unique_ptr<NativeMemory> reserve(std::string* why);
    ~NativeMemory() override;

    // Sets the host protection of pages the runtime's accessors do not reach (the bridge's own).
    static void protect(GuestAddr address, uint32_t size, uint8_t access);

private:
    NativeMemory();
    void mapPages(GuestAddr address, uint32_t size, uint8_t access) override;
    void unmapPages(GuestAddr address, uint32_t size) override;
};

}  // namespace vexil::guest
