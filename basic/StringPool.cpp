/*
 * Keeps string objects in fixed blocks, so their addresses stay valid while the blocks exist. Each
 * slot is on either the free or the live list: allocating takes the front of the free list,
 * releasing appends to its end. A reference combines the slot's index with a generation that
 * changes on release, which lets lookup reject references to earlier strings.
 */
#include "basic/StringPool.h"

#include <new>
#include <type_traits>

namespace vexil {

StringPool::Slot* StringPool::slotOf(const vxStr* string) {
    static_assert(std::is_standard_layout_v<Slot>);
    return reinterpret_cast<Slot*>(const_cast<vxStr*>(string));
}

void StringPool::append(List& list, Slot* slot) {
    slot->previous = list.last;
    slot->next = nullptr;
    (list.last ? list.last->next : list.first) = slot;
    list.last = slot;
}

void StringPool::unlinkLive(Slot* slot) {
    (slot->previous ? slot->previous->next : live_.first) = slot->next;
    (slot->next ? slot->next->previous : live_.last) = slot->previous;
}

void StringPool::addBlock() {
    if (blocks_.size() >= kMaxBlocks) throw std::bad_alloc();
    // Reserving first means the push_back below cannot throw once the free list points into the
    // new block.
    blocks_.reserve(blocks_.size() + 1);
    auto block = std::make_unique<Slot[]>(kBlockSize);
    uint32_t firstIndex = uint32_t(blocks_.size()) * kBlockSize;
    for (uint32_t i = 0; i < kBlockSize; ++i) {
        block[i].index = firstIndex + i;
        append(free_, &block[i]);
    }
    blocks_.push_back(std::move(block));
}

vxStr* StringPool::allocate(std::string_view text) {
    if (!free_.first) addBlock();
    Slot* slot = free_.first;
    slot->string.text.assign(text);  // may throw; the slot is still free then
    free_.first = slot->next;
    if (!free_.first) free_.last = nullptr;
    append(live_, slot);
    slot->live = true;
    ++active_;
    return &slot->string;
}

void StringPool::release(vxStr* string) {
    Slot* slot = slotOf(string);
    // Swapping with an empty string gives the text's memory back, which clear() would not have to
    // do.
    std::string().swap(slot->string.text);
    unlinkLive(slot);
    slot->live = false;
    // 255 is followed by 1, as generation 0 is reserved.
    slot->generation = slot->generation == 0xFF ? 1 : slot->generation + 1;
    --active_;
    append(free_, slot);
}

// Slot 5 in generation 1 is 0x01000005; once it is released its generation is 2, and that
// reference finds null.
vxStr* StringPool::find(uint32_t reference) const {
    uint32_t generation = reference >> kIndexBits;
    uint32_t index = reference & ((1u << kIndexBits) - 1);
    if (generation == 0 || index / kBlockSize >= blocks_.size()) return nullptr;
    Slot& slot = blocks_[index / kBlockSize][index % kBlockSize];
    if (!slot.live || slot.generation != generation) return nullptr;
    return &slot.string;
}

uint32_t StringPool::referenceOf(const vxStr* string) const {
    const Slot* slot = slotOf(string);
    return uint32_t(slot->generation) << kIndexBits | slot->index;
}

// Leaves the counter to the callers. New blocks start again at index 0 and generation 1, so
// earlier references must not be used afterwards.
void StringPool::freeBlocks() {
    blocks_.clear();
    free_ = {};
    live_ = {};
}

void StringPool::releaseAll() {
    while (live_.first) release(&live_.first->string);
    freeBlocks();
}

void StringPool::reset() {
    freeBlocks();
    active_ = 0;
}

}  // namespace vexil
