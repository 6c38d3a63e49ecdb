// The free space of a store of `capacity` units as ranges: first fit, and a range given back
// merges with its free neighbours, so a store filled and emptied in any order ends whole again.
#pragma once

#include <cstddef>
#include <map>
#include <optional>

namespace vexil::graphics::scene {

class FreeRanges {
public:
    explicit FreeRanges(size_t capacity);

    // The start of `count` free units, now taken; nothing when no free range is that long.
    std::optional<size_t> take(size_t count);
    // Gives back `count` units from `start`, taken before.
    void giveBack(size_t start, size_t count);

    size_t capacity() const { return capacity_; }
    size_t freeUnits() const { return free_; }

private:
    size_t capacity_, free_;
    std::map<size_t, size_t> ranges_;  // start -> length, disjoint and never adjacent
};

}  // namespace vexil::graphics::scene
