/*
 * Backs guest memory with host pages at the same addresses, so a guest address serves directly as
 * a host pointer. Reserving claims the range once with no access, and mapping or unmapping
 * afterwards changes page protection only. The reservation is released as a whole by the
 * destructor.
 */
#include "guest/native/NativeMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vexil::guest {
namespace {

int hostProtection(uint8_t access) {
    int protection = PROT_NONE;
    if (access & kRead) protection |= PROT_READ;
    if (access & kWrite) protection |= PROT_WRITE;
    if (access & kExecute) protection |= PROT_EXEC;
    return protection;
}

}  // namespace

NativeMemory::NativeMemory() : GuestMemory(0, GuestAddr(std::min<uint64_t>(kArenaEnd, kNativeSpaceEnd))) {}

std::unique_ptr<NativeMemory> NativeMemory::reserve(std::string* why) {
    void* wanted = reinterpret_cast<void*>(uintptr_t(kNullGuardEnd));
    size_t size = kNativeSpaceEnd - kNullGuardEnd;
    void* got = mmap(wanted, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == wanted) return std::unique_ptr<NativeMemory>(new NativeMemory());
    if (got != MAP_FAILED) munmap(got, size);  // a kernel that ignores MAP_FIXED_NOREPLACE
    // When the kernel placed the range elsewhere, mmap succeeded and errno says nothing, so EEXIST
    // stands in as the reason.
    if (why) *why = std::string("the low 4 GiB are not free: ") + std::strerror(got == MAP_FAILED ? errno : EEXIST);
    return nullptr;
}

NativeMemory::~NativeMemory() {
    munmap(reinterpret_cast<void*>(uintptr_t(kNullGuardEnd)), kNativeSpaceEnd - kNullGuardEnd);
}

void NativeMemory::protect(GuestAddr address, uint32_t size, uint8_t access) {
    if (mprotect(reinterpret_cast<void*>(uintptr_t(address)), size, hostProtection(access)) != 0)
        throw std::runtime_error(std::string("map guest memory: ") + std::strerror(errno));
}

void NativeMemory::mapPages(GuestAddr address, uint32_t size, uint8_t access) {
    // Added in 64 bits: 0xFFFFF000 + 0x2000 would wrap to 0x1000 in 32 bits and pass the check.
    if (uint64_t(address) + size > kNativeSpaceEnd) throw std::length_error("guest mapping beyond the native space");
    protect(address, size, access);
}

// Protection drops to PROT_NONE instead of munmap, so the range stays reserved and no other mmap
// can land in it.
void NativeMemory::unmapPages(GuestAddr address, uint32_t size) { protect(address, size, 0); }

}  // namespace vexil::guest
