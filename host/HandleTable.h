// Handles that stand for host objects in program code: 32-bit, never 0, never reused by a
// table, so a stale handle is always told apart from a live one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace vexil {

// `Holder` is T* for a table that only indexes its objects, std::unique_ptr<T> for one that
// owns them.
template <class T, class Holder = T*>
class HandleTable {
public:
    // Enters `object` under a new handle.
    uint32_t add(Holder object) {
        if (++last_ == 0) ++last_;
        objects_.emplace(last_, std::move(object));
        return last_;
    }
    // Takes the object out of the table; an owning table hands it back for destruction.
    Holder remove(uint32_t handle) {
        auto found = objects_.find(handle);
        if (found == objects_.end()) return Holder{};
        Holder object = std::move(found->second);
        objects_.erase(found);
        return object;
    }
    // The live object `handle` stands for, or null.
    T* find(uint32_t handle) const {
        auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : &*found->second;
    }
    bool empty() const { return objects_.empty(); }
    // The handle of the oldest live object; the table must not be empty.
    uint32_t firstHandle() const { return objects_.begin()->first; }

private:
    std::map<uint32_t, Holder> objects_;
    uint32_t last_ = 0;
};

}  // namespace vexil
