/*
 * Reference-counted objects move between two circular, sentinel-headed lists in guest memory,
 * while host-side tables record which addresses are objects and which are on a live list. Creating
 * takes a slot from the free list, carving a new block when that is empty, and links it into the
 * live list with one reference. Deleting releases the field contents, zeroes the fields pointer
 * and drops one reference; the slot returns to the free list only when the count reaches zero.
 * Until then the deleted object stays linked, so list walks must step over it.
 */
#include "basic/Objects.h"

#include <new>
#include <unordered_map>
#include <vector>

#include "basic/Arrays.h"
#include "basic/BlockRegistry.h"
#include "basic/Strings.h"
#include "basic/TypeDescriptors.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::objects {
namespace {

// Beyond this, a block of 512 objects no longer fits the guest address space.
constexpr uint32_t kMaxFields = 1'000'000;

// Which guest addresses are objects on a live list: object blocks are page-aligned, so every
// arena page belongs to at most one block.
struct ObjectBlock {
    GuestAddr base;
    uint32_t objectSize;
    std::vector<bool> onLiveList;
};

// `active` falls when an object is deleted, `unreleased` when its last reference goes, so the two
// differ while deleted objects are still referenced.
struct State {
    std::vector<ObjectBlock> blocks;
    std::vector<uint32_t> blockOfPage;  // block index + 1 per arena page, 0 for none
    std::unordered_map<GuestAddr, int32_t> handleOfObject;
    std::unordered_map<int32_t, GuestAddr> objectOfHandle;
    int32_t lastHandle = 0;
    uint32_t active = 0;
    uint32_t unreleased = 0;
};

State state;

guest::GuestMemory& memory() { return runtime::memory(); }
uint32_t word(GuestAddr address, uint32_t offset) { return memory().read<uint32_t>(address + offset); }
void setWord(GuestAddr address, uint32_t offset, uint32_t value) { memory().write(address + offset, value); }

GuestAddr liveSentinel(GuestAddr type) { return type + types::kLiveSentinel; }
GuestAddr freeSentinel(GuestAddr type) { return type + types::kFreeSentinel; }
bool isSentinel(GuestAddr header) { return word(header, kType) == 0; }

void unlink(GuestAddr object) {
    GuestAddr before = word(object, kPrevious), after = word(object, kNext);
    setWord(before, kNext, after);
    setWord(after, kPrevious, before);
}

// With a sentinel as `at` this appends to the end of the list, since the sentinel's previous link
// is the last element.
void insertBefore(GuestAddr object, GuestAddr at) {
    GuestAddr before = word(at, kPrevious);
    setWord(object, kPrevious, before);
    setWord(object, kNext, at);
    setWord(before, kNext, object);
    setWord(at, kPrevious, object);
}

void insertAfter(GuestAddr object, GuestAddr at) { insertBefore(object, word(at, kNext)); }

// The block holding the object that starts at `object`, with its slot; null for any other address.
ObjectBlock* blockOf(GuestAddr object, uint32_t& slot) {
    if (object < guest::kArenaBase) return nullptr;
    size_t page = (object - guest::kArenaBase) / guest::kPageSize;
    if (page >= state.blockOfPage.size() || state.blockOfPage[page] == 0) return nullptr;
    ObjectBlock& block = state.blocks[state.blockOfPage[page] - 1];
    uint32_t offset = object - block.base;
    if (offset % block.objectSize != 0) return nullptr;
    slot = offset / block.objectSize;
    // The block's last page can extend past its 512 objects; addresses in that tail are rejected
    // here.
    return slot < kBlockObjects ? &block : nullptr;
}

void markLive(GuestAddr object, bool live) {
    uint32_t slot;
    if (ObjectBlock* block = blockOf(object, slot)) block->onLiveList[slot] = live;
}

void addBlock(GuestAddr type, uint32_t objectSize) {
    // The product stays within 32 bits because create limits the fields: 512 * (20 + 4,000,000) =
    // 2,048,010,240.
    GuestAddr base = blocks::allocate(kBlockObjects * objectSize, guest::kPageSize);
    size_t firstPage = (base - guest::kArenaBase) / guest::kPageSize;
    size_t endPage = firstPage + guest::roundUpToPage(uint64_t(kBlockObjects) * objectSize) / guest::kPageSize;
    if (state.blockOfPage.size() < endPage) state.blockOfPage.resize(endPage);
    state.blocks.push_back({base, objectSize, std::vector<bool>(kBlockObjects)});
    // The block has already been appended, so the vector's size is its index + 1.
    for (size_t page = firstPage; page < endPage; ++page) state.blockOfPage[page] = uint32_t(state.blocks.size());
    GuestAddr sentinel = freeSentinel(type);
    for (uint32_t i = 0; i < kBlockObjects; ++i) insertBefore(base + i * objectSize, sentinel);
}

void forgetHandle(GuestAddr object) {
    auto found = state.handleOfObject.find(object);
    if (found == state.handleOfObject.end()) return;
    state.objectOfHandle.erase(found->second);
    state.handleOfObject.erase(found);
}

// The cell keeps its old value afterwards; create overwrites every cell when the slot is used
// again.
void releaseField(GuestAddr cell, GuestAddr type) {
    uint32_t value = memory().read<uint32_t>(cell);
    switch (types::kindOf(type)) {
        case TypeKind::String:
            if (value) strings::release(strings::fromReference(value));
            break;
        case TypeKind::Object: release(value); break;
        case TypeKind::Vector: arrays::freeVector(value, type); break;
        default: break;
    }
}

// The first object that is not deleted, from `header` on (inclusive), in one direction.
GuestAddr skipDeleted(GuestAddr header, uint32_t direction) {
    while (!isSentinel(header)) {
        if (word(header, kFields) != 0) return header;
        header = word(header, direction);
    }
    return 0;
}

}  // namespace

uint32_t fieldCount(GuestAddr type) { return memory().read<uint32_t>(type + types::kFieldCount); }
GuestAddr fieldType(GuestAddr type, uint32_t field) { return word(type, types::kFieldTypes + 4 * field); }

GuestAddr create(GuestAddr type) {
    uint32_t fields = fieldCount(type);
    if (fields > kMaxFields) throw std::bad_alloc();
    GuestAddr sentinel = freeSentinel(type);
    if (word(sentinel, kNext) == sentinel) addBlock(type, kHeaderSize + 4 * fields);
    GuestAddr object = word(sentinel, kNext);
    // Slots are taken from the front of the free list and returned at its end, so a freed address
    // is reused as late as possible.
    unlink(object);
    setWord(object, kType, type);
    setWord(object, kReferences, 1);
    setWord(object, kFields, object + kHeaderSize);
    for (uint32_t i = 0; i < fields; ++i) {
        GuestAddr descriptor = fieldType(type, i);
        GuestAddr cell = types::kindOf(descriptor) == TypeKind::Vector ? arrays::allocateVector(descriptor) : 0;
        setWord(object, kHeaderSize + 4 * i, cell);
    }
    insertBefore(object, liveSentinel(type));
    markLive(object, true);
    ++state.active;
    ++state.unreleased;
    return object;
}

void check(GuestAddr object) {
    uint32_t slot;
    ObjectBlock* block = blockOf(object, slot);
    if (!block || !block->onLiveList[slot]) handleError("Object does not exist", object);
}

// Unlike check, this accepts an object on the free list, so a stale reference to a freed slot
// reads as deleted until the slot is reused.
GuestAddr fieldsOf(GuestAddr object) {
    if (!object) return 0;
    uint32_t slot;
    if (!blockOf(object, slot)) handleError("Object does not exist", object);
    return word(object, kFields);  // 0 on the free list too: freed objects were deleted first
}

void retain(GuestAddr object) {
    if (!object) return;
    check(object);
    setWord(object, kReferences, word(object, kReferences) + 1);
}

void release(GuestAddr object) {
    if (!object) return;
    check(object);
    int32_t references = int32_t(word(object, kReferences));
    setWord(object, kReferences, uint32_t(references - 1));
    // `references` is the count before the decrement: 2 leaves the object where it is, 1 moves it
    // to the free list.
    if (references != 1) return;
    unlink(object);
    insertBefore(object, freeSentinel(word(object, kType)));
    markLive(object, false);
    --state.unreleased;
}

void destroy(GuestAddr object) {
    if (fieldsOf(object) == 0) return;
    check(object);
    GuestAddr type = word(object, kType);
    uint32_t fields = fieldCount(type);
    // An object whose own field refers to it has count 2 here; this loop lowers it to 1 and the
    // release below frees it.
    for (uint32_t i = 0; i < fields; ++i) releaseField(object + kHeaderSize + 4 * i, fieldType(type, i));
    forgetHandle(object);
    // Must precede the release, which may put the object on the free list, where fieldsOf relies
    // on a zero fields pointer.
    setWord(object, kFields, 0);
    release(object);
    --state.active;
}

void destroyEach(GuestAddr type) {
    // The successor is the next object not yet deleted: deleting one object can free zombies
    // after it, but never an object that is not deleted.
    GuestAddr object = skipDeleted(word(liveSentinel(type), kNext), kNext);
    while (object) {
        // Read before destroy: afterwards the object may be on the free list, and its next link
        // would lead there.
        GuestAddr successor = skipDeleted(word(object, kNext), kNext);
        destroy(object);
        object = successor;
    }
}

GuestAddr first(GuestAddr type) { return skipDeleted(word(liveSentinel(type), kNext), kNext); }
GuestAddr last(GuestAddr type) { return skipDeleted(word(liveSentinel(type), kPrevious), kPrevious); }

GuestAddr next(GuestAddr object) {
    // A deleted object that is still referenced passes this check, so a walk can continue from it.
    check(object);
    return skipDeleted(word(object, kNext), kNext);
}

GuestAddr previous(GuestAddr object) {
    check(object);
    return skipDeleted(word(object, kPrevious), kPrevious);
}

void moveBefore(GuestAddr object, GuestAddr other) {
    // Inserting an unlinked object before itself would make its links point to itself and cut it
    // out of the circle.
    if (object == other) return;
    check(object);
    check(other);
    unlink(object);
    insertBefore(object, other);
}

void moveAfter(GuestAddr object, GuestAddr other) {
    if (object == other) return;
    check(object);
    check(other);
    unlink(object);
    // insertAfter reads other's next link only now, after the unlink; if object directly followed
    // other, an earlier read would have given object itself.
    insertAfter(object, other);
}

int32_t handleOf(GuestAddr object) {
    if (fieldsOf(object) == 0) return 0;
    // One lookup serves both cases: the 0 is a placeholder, replaced at once when the object had
    // no handle yet.
    auto [found, added] = state.handleOfObject.try_emplace(object, 0);
    if (added) {
        found->second = ++state.lastHandle;
        state.objectOfHandle.emplace(found->second, object);
    }
    return found->second;
}

GuestAddr fromHandle(int32_t handle, GuestAddr type) {
    auto found = state.objectOfHandle.find(handle);
    if (found == state.objectOfHandle.end()) return 0;
    // A handle of another type's object gives 0, like an unknown handle.
    return word(found->second, kType) == type ? found->second : 0;
}

uint32_t activeCount() { return state.active; }
uint32_t unreleasedCount() { return state.unreleased; }

// Replaces the host-side records only; the list links in guest memory are not touched.
void reset() { state = State{}; }

}  // namespace vexil::objects
