// Which collision types collide with which, how, and how the mover responds: source type, then
// destination type, each in ascending order.
#pragma once

#include <map>

namespace vexil::engine3d {

// Methods: sphere against the destination's sphere, its polygons, or its collision box; any
// other value never collides.
enum CollisionMethod { kSphereMethod = 1, kPolygonMethod = 2, kBoxMethod = 3 };
// Responses: stop, slide, slide no further horizontally than the step's horizontal move; any
// other value slides without a limit.
enum CollisionResponse { kStop = 1, kSlide = 2, kSlideHorizontallyLimited = 3 };

struct CollisionInfo {
    int method = 0;
    int response = 0;
};

class CollisionTable {
public:
    using Destinations = std::map<int, CollisionInfo>;

    // A later entry for the same pair replaces the earlier one.
    void set(int source, int destination, CollisionInfo info) { entries_[source][destination] = info; }
    void clear() { entries_.clear(); }
    // The destinations of a source type, or null when it has none.
    const Destinations* destinationsOf(int source) const {
        auto found = entries_.find(source);
        return found == entries_.end() ? nullptr : &found->second;
    }

private:
    std::map<int, Destinations> entries_;
};

}  // namespace vexil::engine3d
