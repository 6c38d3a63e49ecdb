/*
 * Keeps a bank's bytes in a zero-filled block whose capacity, a multiple of 16, is at least its
 * size, so shrinking and small growth reuse the block.
 */
#include "io/Bank.h"

#include <cstring>

#include "host/VxEx.h"

namespace vexil {
namespace {

size_t roundUp16(size_t value) { return (value + 15) & ~size_t(15); }

}  // namespace

vxBank::Block vxBank::allocate(size_t capacity) {
    if (capacity == 0) return nullptr;
    Block block(static_cast<uint8_t*>(std::calloc(capacity, 1)));
    if (!block) runtimeError("Out of memory");
    return block;
}

vxBank::vxBank(int32_t size)
    : data_(allocate(roundUp16(size_t(size)))), size_(size), capacity_(roundUp16(size_t(size))) {}

void vxBank::resize(int32_t size) {
    if (size <= size_) {
        size_ = size;
        return;
    }
    if (size_t(size) <= capacity_) {
        // A shrink leaves old bytes behind, so the part that comes back into view is cleared here.
        std::memset(data_.get() + size_, 0, size_t(size - size_));
        size_ = size;
        return;
    }
    // Growing by at least half keeps repeated growth cheap: from capacity 16 to size 17, max(24,
    // 17) rounds up to 32.
    size_t capacity = roundUp16(std::max(capacity_ * 3 / 2, size_t(size)));
    Block block = allocate(capacity);
    if (size_ > 0) std::memcpy(block.get(), data_.get(), size_t(size_));
    data_ = std::move(block);
    capacity_ = capacity;
    size_ = size;
}

bool vxBank::contains(int32_t offset, int32_t count) const {
    if (offset < 0 || count < 0) return false;
    if (count == 0) return offset <= size_;
    // Added in 64 bits, because an offset and count near the int32_t limit would overflow.
    return int64_t(offset) + count <= size_;
}

}  // namespace vexil
