// A sphere swept against a mesh body's triangles, found through its body's collision tree.
#include "engine3d/collide/SweptTests.h"
#include "engine3d/collide/WorldCollide.h"
#include "engine3d/mesh/CollisionTree.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/SurfaceHandles.h"

namespace vexil::engine3d {

// A contact that has no surface, such as one on a sphere or a box, gives handle 0.
uint32_t surfaceHandleOf(Surface* surface) { return surface ? surfaceHandle(*surface) : 0; }

bool collideMeshBody(MeshBody& meshBody, const Line& line, float radius, CollisionState& state,
                     const Transform& transform) {
    // The query box is in the mesh's own space, where the tree's corners are, while the sweep runs
    // in the line's space, so each corner is carried out by the transform before it is swept.
    const Box query = sweptBoxIn(line, radius, transform.inverse());

    const CollisionTree& tree = meshBody.collisionTree();
    if (tree.triangles().empty()) return false;
    bool hit = false;
    tree.forEachLeaf(query, [&](const CollisionTree::Node& leaf) {
        // The whole leaf is counted, including triangles that the bounds test below skips.
        sweptTriangleCount() += leaf.count;
        for (uint32_t index : tree.leafTriangles(leaf)) {
            const CollisionTriangle& t = tree.triangles()[index];
            const Vector a = tree.corner(t, 0), b = tree.corner(t, 1), c = tree.corner(t, 2);
            Box bounds;
            bounds.grow(a);
            bounds.grow(b);
            bounds.grow(c);
            if (!CollisionTree::overlaps(bounds, query)) continue;
            if (sweepTriangle(line, radius, transform * a, transform * b, transform * c, state)) {
                // The sweep accepts a contact only when it is no later than the state's time, and
                // it resets surface and triangle as it does so. These writes must therefore follow
                // it, and the last triangle accepted is the nearest.
                state.surface = &meshBody.surface(t.surface);
                state.triangle = int(t.index);
                hit = true;
            }
        }
    });
    return hit;
}

bool MeshModel::collide(const Line& line, float radius, CollisionState& state, const Transform& transform) {
    return collideMeshBody(body(), line, radius, state, transform);
}

}  // namespace vexil::engine3d
