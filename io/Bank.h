// A block of host memory the program reads and writes byte by byte.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vexil {

class vxBank {
public:
    // `size` zero bytes; the size must not be negative.
    explicit vxBank(int32_t size);

    uint8_t* data() { return data_.get(); }
    int32_t size() const { return size_; }
    size_t capacity() const { return capacity_; }

    // Shrinking keeps the memory; bytes that come into view again read as zero.
    void resize(int32_t size);

    // Whether `count` bytes from `offset` lie inside the bank (a count of 0 only needs the
    // offset to be at most the size); negative offsets and counts never do.
    bool contains(int32_t offset, int32_t count) const;

private:
    struct Free {
        void operator()(uint8_t* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<uint8_t, Free>;
    // Zeroed memory of `capacity` bytes; "Out of memory" when there is none.
    static Block allocate(size_t capacity);

    Block data_;
    int32_t size_;
    size_t capacity_;
};

}  // namespace vexil
