// What a loader built, summed over the hierarchy: entities, depth, surfaces, vertices and
// triangles, and the box around every vertex in world space.
#pragma once

#include <algorithm>
#include <vector>

#include "engine3d/entity/Entity.h"
#include "engine3d/mesh/MeshModel.h"

namespace vexil::test {

struct BuiltModel {
    size_t entities = 0, depth = 0, surfaces = 0, vertices = 0, triangles = 0;
    engine3d::Vector lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
};

inline void tallyBuilt(engine3d::Entity& entity, size_t level, BuiltModel& t) {
    ++t.entities;
    t.depth = std::max(t.depth, level + 1);
    engine3d::Model* model = entity.getModel();
    if (engine3d::MeshModel* mesh = model ? model->getMeshModel() : nullptr) {
        const engine3d::Transform& world = entity.worldTransform();
        for (const auto& surface : mesh->body().surfaces()) {
            ++t.surfaces;
            t.vertices += surface->vertexCount();
            t.triangles += surface->triangleCount();
            for (const engine3d::Vertex& vertex : surface->vertices()) {
                const engine3d::Vector v = world * vertex.position;
                t.lo = {std::min(t.lo.x, v.x), std::min(t.lo.y, v.y), std::min(t.lo.z, v.z)};
                t.hi = {std::max(t.hi.x, v.x), std::max(t.hi.y, v.y), std::max(t.hi.z, v.z)};
            }
        }
    }
    for (engine3d::Entity* child : entity.children()) tallyBuilt(*child, level + 1, t);
}

inline BuiltModel tallyBuilt(engine3d::Entity& root) {
    BuiltModel t;
    tallyBuilt(root, 0, t);
    return t;
}

// The corners of each triangle of a surface, in winding order.
inline std::vector<engine3d::Vector> cornerPositions(const engine3d::Surface& surface) {
    std::vector<engine3d::Vector> corners;
    for (const engine3d::Triangle& t : surface.triangles())
        for (uint16_t index : t.v) corners.push_back(surface.vertices()[index].position);
    return corners;
}

}  // namespace vexil::test
