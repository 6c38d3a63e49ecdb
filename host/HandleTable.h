// Handles that stand for host objects in program code, for every kind of object the program
// sees: 32-bit, never 0, never reused (a source hands out 2^32 - 1 of them before it would
// wrap, which a run does not reach), looked up in constant time. Unknown and freed handles are
// told apart from live ones, and `get` raises "<kind> does not exist" for them.
//
// The table is open addressing with linear probing over a power-of-two array, indexed by the
// handle's low bits: handles come in sequence, so live ones fill neighbouring slots and a
// lookup almost always reads one slot. Entries keep Robin Hood order (along a run, none is
// further from its home slot than the entry after it plus one), so a removal shifts back only
// the displaced entries after it, up to the first one at home: freeing costs a few slots
// however long the run of live handles. There are no tombstones; the array doubles at half
// full and halves below an eighth.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/VxEx.h"

namespace vexil {

// Where a kind's handles come from. Tables that must not reuse each other's handles (the
// canvases of one display and of the next) share one source.
class HandleSource {
public:
    // A source whose first handle follows `last`.
    explicit HandleSource(uint32_t last = 0) : last_(last) {}
    uint32_t next() {
        if (++last_ == 0) ++last_;
        return last_;
    }

private:
    uint32_t last_ = 0;
};

// `Holder` is T* for a table that only indexes its objects, std::unique_ptr<T> for one that
// owns them; either way an object stays at its address while it is in the table.
template <class T, class Holder = T*>
class HandleTable {
public:
    HandleTable() : source_(&ownSource_) {}
    explicit HandleTable(HandleSource& source) : source_(&source) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    HandleTable(HandleTable&& other) noexcept { *this = std::move(other); }
    // Takes over the other's objects and handle source (a shared one stays shared).
    HandleTable& operator=(HandleTable&& other) noexcept {
        if (this == &other) return *this;
        ownSource_ = other.ownSource_;
        source_ = other.source_ == &other.ownSource_ ? &ownSource_ : other.source_;
        slots_ = std::move(other.slots_);
        size_ = std::exchange(other.size_, 0);
        other.slots_.clear();
        return *this;
    }

    // Enters `object` under a new handle.
    uint32_t add(Holder object) {
        const uint32_t handle = source_->next();
        insert(handle, std::move(object));
        return handle;
    }
    // Enters the object make(handle) gives, for objects that know their own handle.
    template <class Make>
    uint32_t addMade(Make&& make) {
        const uint32_t handle = source_->next();
        insert(handle, make(handle));
        return handle;
    }

    // The live object `handle` stands for, or null.
    T* find(uint32_t handle) const {
        if (handle == 0 || slots_.empty()) return nullptr;
        for (size_t i = handle & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.handle == handle) return &*slot.object;
            if (slot.handle == 0) return nullptr;
        }
    }
    // The live object, or the runtime error "<kind> does not exist".
    T& get(uint32_t handle, std::string_view kind) const {
        if (T* object = find(handle)) return *object;
        doesNotExist(kind, handle);
    }
    bool contains(uint32_t handle) const { return find(handle) != nullptr; }

    // Takes the object out of the table; an owning table hands it back for destruction. An
    // unknown handle gives an empty holder.
    Holder remove(uint32_t handle) {
        if (handle == 0 || slots_.empty()) return Holder{};
        size_t i = handle & mask();
        while (slots_[i].handle != handle) {
            if (slots_[i].handle == 0) return Holder{};
            i = (i + 1) & mask();
        }
        Holder object = std::move(slots_[i].object);
        // Backward shift: the displaced entries after the hole move one slot nearer home.
        for (size_t j = (i + 1) & mask(); slots_[j].handle && distance(j) > 0; j = (j + 1) & mask()) {
            slots_[i] = std::move(slots_[j]);
            i = j;
        }
        slots_[i] = Slot{};
        --size_;
        if (slots_.size() > 16 && size_ < slots_.size() / 8) resize(slots_.size() / 2);
        return object;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The live handles, oldest first (a snapshot: the table may change while it is walked).
    std::vector<uint32_t> handles() const {
        std::vector<uint32_t> list;
        list.reserve(size_);
        for (const Slot& slot : slots_)
            if (slot.handle) list.push_back(slot.handle);
        std::sort(list.begin(), list.end());
        return list;
    }
    // Calls f(handle, object) for every live object, in no particular order; f must not add
    // or remove.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.handle) f(slot.handle, *slot.object);
    }
    // Empties the table (an owning one destroys its objects), newest first.
    void clear() {
        for (uint32_t handle : reversed(handles())) remove(handle);
        slots_.clear();
    }

private:
    struct Slot {
        uint32_t handle = 0;
        Holder object{};
    };

    [[noreturn]] static void doesNotExist(std::string_view kind, uint32_t handle) {
        handleError(std::string(kind) + " does not exist", handle);
    }
    static std::vector<uint32_t> reversed(std::vector<uint32_t> list) {
        std::reverse(list.begin(), list.end());
        return list;
    }
    size_t mask() const { return slots_.size() - 1; }
    // How far the entry in slot i is from its home slot.
    size_t distance(size_t i) const { return (i - (slots_[i].handle & mask())) & mask(); }
    void insert(uint32_t handle, Holder object) {
        if (size_ + 1 > slots_.size() / 2) resize(std::max<size_t>(16, slots_.size() * 2));
        place(Slot{handle, std::move(object)});
        ++size_;
    }
    // Robin Hood: the entry takes the slot of the first one nearer its home than it is, and that
    // one goes on looking.
    void place(Slot slot) {
        size_t i = slot.handle & mask();
        for (size_t far = 0; slots_[i].handle; i = (i + 1) & mask(), ++far) {
            if (const size_t resident = distance(i); resident < far) {
                std::swap(slot, slots_[i]);
                far = resident;
            }
        }
        slots_[i] = std::move(slot);
    }
    void resize(size_t capacity) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
        for (Slot& slot : old)
            if (slot.handle) place(std::move(slot));
    }

    HandleSource ownSource_;
    HandleSource* source_ = &ownSource_;
    std::vector<Slot> slots_;
    size_t size_ = 0;
};

}  // namespace vexil
