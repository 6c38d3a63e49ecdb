// The one dispatch every collision sweep and pick goes through: a sphere swept along a line
// against an object's sphere, polygons or box, placed by a given transform.
#pragma once

#include <cstdint>

#include "engine3d/collide/Collision.h"
#include "engine3d/entity/Object.h"

namespace vexil::engine3d {

// `method` is a collision method or pick mode (CollisionTable.h); any other value never hits.
bool collideWith(const Line& line, float radius, Object& target, const Transform& transform, int method,
                 CollisionState& state);

class MeshBody;

// A sphere swept against a mesh body's triangles placed by `transform`, through its collision
// tree; the state records the surface and triangle hit.
bool collideMeshBody(MeshBody& body, const Line& line, float radius, CollisionState& state, const Transform& transform);

// Triangles in the collision tree leaves that swept tests (collisions and picks) visited since
// the last update began.
int64_t& sweptTriangleCount();

}  // namespace vexil::engine3d
