// Addresses in the 32-bit guest address space and its fixed layout.
#pragma once

#include <cstdint>

namespace vexil::guest {

using GuestAddr = uint32_t;

constexpr uint64_t kAddressSpaceSize = uint64_t(1) << 32;
constexpr uint32_t kPageSize = 0x1000;

// Fixed regions. Everything below kNullGuardEnd stays unmapped so that null and near-null
// accesses fault; the stack guard below the program stack stays unmapped too.
constexpr GuestAddr kNullGuardEnd = 0x00010000;
constexpr GuestAddr kStubBase = 0x00010000;  // call stubs (read + execute)
constexpr uint32_t kStubAreaSize = 0x00010000;
constexpr GuestAddr kRuntimeDataBase = 0x00020000;  // result slots, runtime data objects (read + write)
constexpr uint32_t kRuntimeDataSize = 0x00010000;
constexpr GuestAddr kStackGuardBase = 0x00030000;
constexpr GuestAddr kStackBase = 0x00100000;  // lowest mapped stack byte
constexpr uint32_t kStackSize = 0x00100000;   // 1 MiB, as for a program's main thread
constexpr GuestAddr kStackTop = kStackBase + kStackSize;
constexpr GuestAddr kCodeBase = 0x00400000;   // where the linked code block goes
constexpr GuestAddr kArenaBase = 0x10000000;  // regions for runtime allocators
constexpr GuestAddr kArenaEnd = 0xFFFF0000;

constexpr uint32_t roundUpToPage(uint64_t size) { return uint32_t((size + kPageSize - 1) & ~uint64_t(kPageSize - 1)); }

}  // namespace vexil::guest
