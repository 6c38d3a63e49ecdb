/*
 * Compares two meshes in the second one's own space, so only the first one's boxes and corners
 * have to be moved. Each leaf box of the first tree selects the overlapping leaves of the second,
 * and the triangles of such a pair of leaves are tested against each other. Two triangles meet
 * when an edge of either one pierces the other, hence the test in both directions. The search ends
 * at the first hit.
 */
#include "engine3d/mesh/MeshesIntersect.h"

#include "engine3d/mesh/CollisionTree.h"

namespace vexil::engine3d {
namespace {

Box transformed(const Box& box, const Transform& t) {
    Box out;
    if (box.isEmpty()) return out;
    // The box round the eight moved corners encloses the turned box. It can be larger than the
    // triangles need, which costs extra tests but loses no hit.
    for (int n = 0; n < 8; ++n) out.grow(t * box.corner(n));
    return out;
}

// Whether an edge of `p` crosses the plane of `q` at a point inside `q`, edges included.
bool edgeCrosses(const Vector (&p)[3], const Vector (&q)[3]) {
    const Vector normal = (q[1] - q[0]).cross(q[2] - q[0]);
    if (normal == Vector()) return false;
    for (int e = 0; e < 3; ++e) {
        const Vector& from = p[e];
        const Vector& to = p[(e + 1) % 3];
        const float df = normal.dot(from - q[0]), dt = normal.dot(to - q[0]);
        // Equal distances mean an edge parallel to the plane or lying in it, and would divide by
        // zero below. With df 3 and dt -1 the crossing is at 3 / 4 of the edge.
        if ((df > 0 && dt > 0) || (df < 0 && dt < 0) || df == dt) continue;
        const Vector x = from + (to - from) * (df / (df - dt));
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            const Vector& a = q[k];
            const Vector& b = q[(k + 1) % 3];
            // Zero means that x is on the line of this edge, which still counts as inside.
            inside = (b - a).cross(x - a).dot(normal) >= 0;
        }
        if (inside) return true;
    }
    return false;
}

}  // namespace

bool trianglesIntersect(const Vector (&p)[3], const Vector (&q)[3]) { return edgeCrosses(p, q) || edgeCrosses(q, p); }

bool meshesIntersect(MeshModel& a, MeshModel& b) {
    const Transform t = b.worldTransform().inverse() * a.worldTransform();
    const CollisionTree& treeA = a.body().collisionTree();
    const CollisionTree& treeB = b.body().collisionTree();
    if (!CollisionTree::overlaps(transformed(treeA.rootBox(), t), treeB.rootBox())) return false;
    bool hit = false;
    for (uint32_t leafIndex : treeA.leaves()) {
        const CollisionTree::Node& leaf = treeA.nodes()[leafIndex];
        treeB.forEachLeaf(transformed(leaf.box, t), [&](const CollisionTree::Node& other) {
            for (uint32_t i : treeA.leafTriangles(leaf)) {
                // forEachLeaf has no way to stop early, so its remaining calls return here at once
                // after a hit.
                if (hit) return;
                const CollisionTriangle& ta = treeA.triangles()[i];
                const Vector p[3] = {t * treeA.corner(ta, 0), t * treeA.corner(ta, 1), t * treeA.corner(ta, 2)};
                for (uint32_t j : treeB.leafTriangles(other)) {
                    const CollisionTriangle& tb = treeB.triangles()[j];
                    const Vector q[3] = {treeB.corner(tb, 0), treeB.corner(tb, 1), treeB.corner(tb, 2)};
                    if (trianglesIntersect(p, q)) {
                        hit = true;
                        return;
                    }
                }
            }
        });
        if (hit) return true;
    }
    return false;
}

}  // namespace vexil::engine3d
