// An ordered list of the world's members of one kind: appended when shown, taken out in
// constant time when hidden, walked in the order they were shown.
#pragma once

#include <iterator>
#include <list>
#include <unordered_map>

namespace vexil::engine3d {

template <class T>
class ShownList {
public:
    void add(T* item) {
        if (where_.contains(item)) return;
        items_.push_back(item);
        where_.emplace(item, std::prev(items_.end()));
    }
    void remove(T* item) {
        auto found = where_.find(item);
        if (found == where_.end()) return;
        items_.erase(found->second);
        where_.erase(found);
    }
    bool contains(T* item) const { return where_.contains(item); }
    size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::list<T*> items_;
    std::unordered_map<T*, typename std::list<T*>::iterator> where_;
};

}  // namespace vexil::engine3d
