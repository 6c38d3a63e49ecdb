// Which faces of a level a camera draws: the camera's cluster, the visibility rows of the
// other clusters, and the frustum against the node tree's boxes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine3d/geom/Plane.h"
#include "engine3d/geom/Vector.h"
#include "engine3d/loaders/BspLevel.h"

namespace vexil::engine3d {

// Whether the row of `leafCluster` has the bit of `viewCluster`. A level without visibility rows,
// and a viewing cluster below 0, see everything.
bool clusterVisible(const BspVisibility& visibility, int32_t leafCluster, int32_t viewCluster);

// The leaf holding p (descending to child 0 where the node's plane distance is >= 0), or -1
// for a level without a tree.
int32_t findLeaf(const BspLevel& level, const Vector& p);

// The face records to draw in one frame, by group in the order groups were first met. Kept
// from frame to frame so that its lists are reused.
class BspDrawList {
public:
    // Walks the tree from the root with the six frustum planes (inside where distance >= 0), the
    // child on the eye's side first. A node box behind a plane is culled; at a leaf in a cluster
    // visible from the eye's cluster, each record not yet taken this frame joins its group's list.
    void collect(const BspLevel& level, const Vector& eye, const std::array<Plane, 6>& frustum);

    const std::vector<uint32_t>& groups() const { return groups_; }
    const std::vector<uint32_t>& recordsOf(uint32_t group) const { return records_[group]; }
    size_t recordCount() const;

private:
    std::vector<uint32_t> groups_;
    std::vector<std::vector<uint32_t>> records_;  // per group of the level
    std::vector<uint32_t> recordFrame_;           // per record: the frame that last took it
    uint32_t frame_ = 0;
};

}  // namespace vexil::engine3d
