/*
 * Keeps a table of access bits per guest page beside the mappings that the backend makes through
 * mapPages and unmapPages. The typed accessors test that table before they touch host memory, so a
 * bad guest address becomes a GuestAccessError instead of a host crash. Arena regions come from a
 * cursor that only moves up.
 */
#include "guest/GuestMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vexil::guest {

GuestMemory::GuestMemory(uintptr_t base, GuestAddr arenaEnd)
    : base_(base), arenaEnd_(arenaEnd), pageAccess_(kAddressSpaceSize / kPageSize, 0) {}

void GuestMemory::map(GuestAddr address, uint32_t size, uint8_t access) {
    if (address % kPageSize || size % kPageSize || size == 0 || address < kNullGuardEnd ||
        uint64_t(address) + size > kAddressSpaceSize)
        throw std::invalid_argument("guest mapping must be page-aligned and outside the null guard");
    // The backend goes first: if it throws, the table still shows the pages as they were.
    mapPages(address, size, access);
    for (uint64_t page = address / kPageSize; page < (uint64_t(address) + size) / kPageSize; ++page)
        pageAccess_[page] = access;
}

void GuestMemory::unmap(GuestAddr address, uint32_t size) {
    unmapPages(address, size);
    for (uint64_t page = address / kPageSize; page < (uint64_t(address) + size) / kPageSize; ++page)
        pageAccess_[page] = 0;
    madvise(host(address), size, MADV_DONTNEED);  // give the pages back, zeroed for the next mapping
}

void GuestMemory::discard(GuestAddr address, uint32_t size) {
    // The start rounds up and the end rounds down, so bytes sharing a page with the range survive.
    // With 4 KiB pages, 0x2000 bytes at 0x1800 release only the page at 0x2000.
    uint64_t first = (uint64_t(address) + kPageSize - 1) & ~uint64_t(kPageSize - 1);
    uint64_t end = (uint64_t(address) + size) & ~uint64_t(kPageSize - 1);
    if (end > first) madvise(host(GuestAddr(first)), end - first, MADV_DONTNEED);
}

GuestAddr GuestMemory::mapArena(uint32_t size, uint8_t access) {
    uint64_t rounded = roundUpToPage(size == 0 ? 1 : size);
    if (rounded == 0 || nextArena_ + rounded > arenaEnd_) return 0;
    GuestAddr address = nextArena_;
    map(address, uint32_t(rounded), access);
    // Moved only after `map` succeeded. Unmapping a region does not move it back, so that address
    // space is not handed out again.
    nextArena_ += uint32_t(rounded) + kPageSize;  // one unmapped page between regions
    return address;
}

bool GuestMemory::allowed(GuestAddr address, uint32_t length, uint8_t access) const {
    uint64_t end = uint64_t(address) + length;
    if (end > kAddressSpaceSize) return false;
    // An empty access passes even on unmapped pages; returning here also keeps `end - 1` below
    // from wrapping at address 0.
    if (length == 0) return true;
    for (uint64_t page = address / kPageSize; page <= (end - 1) / kPageSize; ++page)
        if ((pageAccess_[page] & access) != access) return false;
    return true;
}

std::string GuestMemory::readCString(GuestAddr address) const {
    // Scans a page at a time: each page is checked once, then searched for the NUL.
    std::string text;
    uint64_t at = address;
    while (at < kAddressSpaceSize) {
        // Ends at the page boundary, so text whose NUL is the last byte of a page is read without
        // needing the next page to be mapped.
        uint32_t chunk = uint32_t(std::min<uint64_t>(kPageSize - at % kPageSize, kAddressSpaceSize - at));
        check(GuestAddr(at), chunk, kRead);
        const uint8_t* start = host(GuestAddr(at));
        if (const void* nul = std::memchr(start, 0, chunk)) {
            text.append(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(nul) - start);
            return text;
        }
        text.append(reinterpret_cast<const char*>(start), chunk);
        at += chunk;
    }
    // Reached only when the text runs to the very top of the address space without a NUL; an
    // unreadable page throws from `check` instead.
    throw GuestAccessError(address, uint32_t(text.size()));
}

}  // namespace vexil::guest
