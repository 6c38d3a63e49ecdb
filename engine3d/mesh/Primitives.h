// The generated meshes: cube, sphere, cylinder and cone, each added to a body with the default
// brush. Segment counts must lie in the ranges below.
#pragma once

#include "engine3d/mesh/MeshBody.h"

namespace vexil::engine3d {

inline constexpr int kMinSphereSegments = 2, kMinRoundSegments = 3, kMaxSegments = 100;

// One surface of 24 vertices and 12 triangles, from (-1, -1, -1) to (1, 1, 1).
void buildCube(MeshBody& body);
// One surface, radius 1, `segments` bands from pole to pole and twice as many round the y axis.
void buildSphere(MeshBody& body, int segments);
// Radius 1 from y = -1 to 1: a side surface, and with `solid` a second surface of end caps.
void buildCylinder(MeshBody& body, int segments, bool solid);
// Tip at y = 1, base of radius 1 at y = -1: a side surface, and with `solid` a base surface.
void buildCone(MeshBody& body, int segments, bool solid);

}  // namespace vexil::engine3d
