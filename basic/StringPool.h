// Where string objects live: blocks of 512 objects, a free list reused first in, first out,
// and the 32-bit references compiled code holds for live strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// A string of the language: any bytes, including 0.
struct vxStr {
    std::string text;
};

class StringPool {
public:
    static constexpr uint32_t kBlockSize = 512;
    // A reference is generation << kIndexBits | index; generation 0 is never handed out, so 0
    // (the empty string in a variable) and small numbers never denote a string.
    static constexpr uint32_t kIndexBits = 24;
    static constexpr uint32_t kMaxBlocks = (1u << kIndexBits) / kBlockSize;

    StringPool() = default;
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    // A new live string holding `text`. std::bad_alloc when memory or indexes run out.
    vxStr* allocate(std::string_view text);
    // Destroys the text of a live string and queues its object for reuse.
    void release(vxStr* string);
    // The live string `reference` denotes, or null.
    vxStr* find(uint32_t reference) const;
    uint32_t referenceOf(const vxStr* string) const;

    // Releases every live string, then frees the blocks.
    void releaseAll();
    // Forgets every block and string and sets the counter to 0.
    void reset();

    uint32_t activeCount() const { return active_; }
    size_t blockCount() const { return blocks_.size(); }

private:
    // `string` comes first so that a vxStr* converts back to its slot.
    struct Slot {
        vxStr string;
        Slot* previous = nullptr;  // live list only
        Slot* next = nullptr;      // live or free list
        uint32_t index = 0;
        uint8_t generation = 1;
        bool live = false;
    };
    struct List {
        Slot* first = nullptr;
        Slot* last = nullptr;
    };

    static Slot* slotOf(const vxStr* string);
    void addBlock();
    void freeBlocks();
    void unlinkLive(Slot* slot);
    static void append(List& list, Slot* slot);

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    List free_;
    List live_;
    uint32_t active_ = 0;
};

}  // namespace vexil
