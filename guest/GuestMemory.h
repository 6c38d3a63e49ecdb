// The 4 GiB guest address space: one host reservation, the regions mapped into the CPU, and the
// typed accessors through which the runtime reads and writes program memory. Each CPU backend
// gives the reservation and makes mapped pages reachable for its program code.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "guest/GuestAddress.h"
#include "guest/GuestFault.h"

namespace vexil::guest {

enum Access : uint8_t { kRead = 1, kWrite = 2, kExecute = 4 };

class GuestMemory {
public:
    virtual ~GuestMemory() = default;
    GuestMemory(const GuestMemory&) = delete;
    GuestMemory& operator=(const GuestMemory&) = delete;

    // Maps [address, address + size) (page-aligned) with the given access into the CPU.
    void map(GuestAddr address, uint32_t size, uint8_t access);
    void unmap(GuestAddr address, uint32_t size);
    // Gives the whole pages inside [address, address + size) back to the system; they stay
    // mapped and read as zero afterwards.
    void discard(GuestAddr address, uint32_t size);
    // Maps a fresh zeroed region of at least `size` bytes from the arena area; 0 when exhausted.
    GuestAddr mapArena(uint32_t size, uint8_t access = kRead | kWrite);
    // The end of the arena area: kArenaEnd, or lower where the backend's space is smaller.
    GuestAddr arenaEnd() const { return arenaEnd_; }

    bool readable(GuestAddr address, uint32_t length) const { return allowed(address, length, kRead); }
    bool writable(GuestAddr address, uint32_t length) const { return allowed(address, length, kWrite); }

    template <class T>
    T read(GuestAddr address) const {
        static_assert(std::is_trivially_copyable_v<T>);
        check(address, sizeof(T), kRead);
        T value;
        std::memcpy(&value, host(address), sizeof(T));
        return value;
    }

    template <class T>
    void write(GuestAddr address, T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        check(address, sizeof(T), kWrite);
        std::memcpy(host(address), &value, sizeof(T));
    }

    std::span<const uint8_t> readBytes(GuestAddr address, uint32_t length) const {
        check(address, length, kRead);
        return {host(address), length};
    }
    std::span<uint8_t> writeBytes(GuestAddr address, uint32_t length) {
        check(address, length, kWrite);
        return {host(address), length};
    }
    // The NUL-terminated text at `address` (without its NUL); faults past readable memory.
    std::string readCString(GuestAddr address) const;

    // Raw host view, for the CPU layer only.
    uint8_t* host(GuestAddr address) const { return reinterpret_cast<uint8_t*>(base_ + address); }

protected:
    // `base` is the host address of guest address 0 (0 where guest addresses are host addresses).
    GuestMemory(uintptr_t base, GuestAddr arenaEnd);
    // Makes the pages reachable by program code with the given access, and unreachable again.
    virtual void mapPages(GuestAddr address, uint32_t size, uint8_t access) = 0;
    virtual void unmapPages(GuestAddr address, uint32_t size) = 0;

private:
    bool allowed(GuestAddr address, uint32_t length, uint8_t access) const;
    void check(GuestAddr address, uint32_t length, uint8_t access) const {
        if (!allowed(address, length, access)) throw GuestAccessError(address, length);
    }

    uintptr_t base_;
    GuestAddr arenaEnd_;
    std::vector<uint8_t> pageAccess_;  // Access bits per guest page
    GuestAddr nextArena_ = kArenaBase;
};

}  // namespace vexil::guest
