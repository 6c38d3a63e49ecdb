// Whether two meshes' triangles cross in their current world placement.
#pragma once

#include "engine3d/mesh/MeshModel.h"

namespace vexil::engine3d {

// True when an edge of a triangle of one mesh crosses the plane of a triangle of the other at a
// point inside it (touching counts), for any pair of triangles.
bool meshesIntersect(MeshModel& a, MeshModel& b);

// The same test for two triangles given by their corners.
bool trianglesIntersect(const Vector (&p)[3], const Vector (&q)[3]);

}  // namespace vexil::engine3d
