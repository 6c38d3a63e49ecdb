// A tiny x86-32 assembler for the benchmarks' hand-written guest code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vexil::bench {

class GuestCode {
public:
    explicit GuestCode(uint32_t base) : base_(base) {}

    uint32_t base() const { return base_; }
    uint32_t here() const { return base_ + uint32_t(bytes_.size()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    GuestCode& raw(std::initializer_list<uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    GuestCode& imm32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(value >> shift));
        return *this;
    }
    GuestCode& call(uint32_t target) {
        raw({0xE8});
        return imm32(target - (here() + 4));
    }
    GuestCode& ret() { return raw({0xC3}); }

    // mov esi, count; L: push -5; call target; add esp, 4; dec esi; jnz L (esi survives calls, ecx
    // need not)
    GuestCode& callLoop(uint32_t target, uint32_t count) {
        raw({0xBE}).imm32(count);
        const uint32_t top = here();
        raw({0x6A, 0xFB}).call(target).raw({0x83, 0xC4, 0x04, 0x4E, 0x75});
        return raw({uint8_t(int8_t(top - (here() + 1)))});
    }

private:
    uint32_t base_;
    std::vector<uint8_t> bytes_;
};

}  // namespace vexil::bench
