/*
 * Hands out and takes back stretches of unit numbers, keeping the free ones in a map ordered by
 * start, which lets take search from the lowest and giveBack find both neighbours at once.
 */
#include "graphics/gl/scene/FreeRanges.h"

#include <iterator>

namespace vexil::graphics::scene {

FreeRanges::FreeRanges(size_t capacity) : capacity_(capacity), free_(capacity) {
    if (capacity > 0) ranges_.emplace(0, capacity);
}

std::optional<size_t> FreeRanges::take(size_t count) {
    if (count == 0 || count > free_) return std::nullopt;
    for (auto range = ranges_.begin(); range != ranges_.end(); ++range) {
        if (range->second < count) continue;
        // Taking 10 from a range of 0 to 99 returns 0 and leaves start 10, length 90.
        const size_t start = range->first, rest = range->second - count;
        ranges_.erase(range);
        if (rest > 0) ranges_.emplace(start + count, rest);
        free_ -= count;
        return start;
    }
    return std::nullopt;
}

void FreeRanges::giveBack(size_t start, size_t count) {
    if (count == 0) return;
    free_ += count;
    auto next = ranges_.lower_bound(start);
    if (next != ranges_.begin()) {
        auto before = std::prev(next);
        // With 0 to 9 free, giving back 10 units at 10 makes one range of start 0, length 20.
        if (before->first + before->second == start) {
            start = before->first;
            count += before->second;
            ranges_.erase(before);
        }
    }
    if (next != ranges_.end() && start + count == next->first) {
        count += next->second;
        ranges_.erase(next);
    }
    ranges_.emplace(start, count);
}

}  // namespace vexil::graphics::scene
