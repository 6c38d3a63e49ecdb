// The stack that walks of entity trees keep instead of recursing, so a chain of any depth never
// overflows the call stack. Its first entries live in the object itself: walks of the trees
// programs and model files usually make allocate nothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace vexil::engine3d {

template <class T, size_t kInline = 32>
class SmallStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const T& value) {
        if (size_ < kInline) {
            inline_[size_] = value;
        } else {
            more_.push_back(value);
        }
        ++size_;
    }
    // The top entry; a push may move it.
    T& top() { return size_ <= kInline ? inline_[size_ - 1] : more_.back(); }
    T pop() {
        T value = top();
        if (size_ > kInline) more_.pop_back();
        --size_;
        return value;
    }

private:
    std::array<T, kInline> inline_;  // entries below size_ only
    std::vector<T> more_;
    size_t size_ = 0;
};

}  // namespace vexil::engine3d
