/*
 * Gathers the face records to draw for one view, sorted into lists by face group. The eye's leaf
 * gives the view cluster; a walk from the root then drops boxes outside the frustum and leaves
 * whose cluster can't be seen. The lists and frame marks persist between calls, so each collect
 * first empties what the last one filled.
 */
#include "engine3d/loaders/BspVisibleFaces.h"

#include <algorithm>

namespace vexil::engine3d {

namespace {

// The box's corner farthest along the plane's normal, and the nearest.
Vector farCorner(const Box& box, const Vector& n) {
    return {n.x >= 0 ? box.b.x : box.a.x, n.y >= 0 ? box.b.y : box.a.y, n.z >= 0 ? box.b.z : box.a.z};
}
Vector nearCorner(const Box& box, const Vector& n) {
    return {n.x >= 0 ? box.a.x : box.b.x, n.y >= 0 ? box.a.y : box.b.y, n.z >= 0 ? box.a.z : box.b.z};
}

}  // namespace

bool clusterVisible(const BspVisibility& visibility, int32_t leafCluster, int32_t viewCluster) {
    // Without a view cluster or visibility rows nothing can be ruled out, so the answer is
    // visible.
    if (viewCluster < 0 || visibility.rows.empty()) return true;
    if (leafCluster < 0 || leafCluster >= visibility.clusterCount || viewCluster >= visibility.clusterCount)
        return true;
    // The leaf's cluster picks the row and the view's the bit: leaf 3, view 10 and 4 bytes per row
    // give byte 13, bit 2.
    size_t byte = size_t(leafCluster) * size_t(visibility.bytesPerRow) + size_t(viewCluster / 8);
    return visibility.rows[byte] >> (viewCluster % 8) & 1;
}

int32_t findLeaf(const BspLevel& level, const Vector& p) {
    if (!level.hasTree()) return -1;
    int32_t index = 0;
    while (index >= 0) {
        const auto& node = level.nodes[size_t(index)];
        index = node.children[node.plane.distance(p) >= 0 ? 0 : 1];
    }
    return -(index + 1);
}

size_t BspDrawList::recordCount() const {
    size_t count = 0;
    for (uint32_t g : groups_) count += records_[g].size();
    return count;
}

void BspDrawList::collect(const BspLevel& level, const Vector& eye, const std::array<Plane, 6>& frustum) {
    // Must come before groups_ is cleared and records_ resized, as the old group numbers fit the
    // old size.
    for (uint32_t g : groups_) records_[g].clear();
    groups_.clear();
    records_.resize(level.groups.size());
    // New marks are 0, which frame_ doesn't hold during a walk.
    recordFrame_.resize(level.records.size(), 0);
    if (!level.hasTree()) return;
    if (++frame_ == 0) {  // after 2^32 frames the marks start again
        std::fill(recordFrame_.begin(), recordFrame_.end(), 0);
        frame_ = 1;
    }
    int32_t eyeLeaf = findLeaf(level, eye);
    int32_t viewCluster = level.leaves[size_t(eyeLeaf)].cluster;

    struct Visit {
        int32_t child;
        uint8_t planes;  // bit i: frustum plane i still to be tested
    };
    std::vector<Visit> stack{{0, 0x3f}};
    while (!stack.empty()) {
        auto [child, planes] = stack.back();
        stack.pop_back();
        if (child < 0) {
            const auto& leaf = level.leaves[size_t(-(child + 1))];
            if (leaf.cluster < 0 || !clusterVisible(level.visibility, leaf.cluster, viewCluster)) continue;
            for (uint32_t r : leaf.records) {
                // Several leaves can list the same face; the mark lets it in once per frame.
                if (recordFrame_[r] == frame_) continue;
                recordFrame_[r] = frame_;
                uint32_t group = level.records[r].group;
                // The group's first record this frame also enters the group in the list.
                if (records_[group].empty()) groups_.push_back(group);
                records_[group].push_back(r);
            }
            continue;
        }
        const auto& node = level.nodes[size_t(child)];
        bool culled = false;
        for (int i = 0; i < 6 && !culled; ++i) {
            if (!(planes >> i & 1)) continue;
            const Plane& plane = frustum[size_t(i)];
            // If even the far corner is behind the plane, the whole box is outside. If the near
            // corner is in front, the subtree skips this plane: clearing bit 2 turns 0x3f into
            // 0x3b.
            if (plane.distance(farCorner(node.box, plane.n)) < 0)
                culled = true;
            else if (plane.distance(nearCorner(node.box, plane.n)) >= 0)
                planes &= uint8_t(~(1u << i));
        }
        if (culled) continue;
        // The child on the eye's side is pushed last and so popped first, which gathers nearer
        // faces earlier.
        int first = node.plane.distance(eye) >= 0 ? 0 : 1;
        stack.push_back({node.children[size_t(1 - first)], planes});
        stack.push_back({node.children[size_t(first)], planes});
    }
}

}  // namespace vexil::engine3d
