// A sphere of radius r swept along a line (o + d*t for t in 0..1) against a sphere, a triangle
// and a box. Each test reports a contact only when it comes before the state's time, and then
// overwrites the state with its time and the normal at the contact; the radius may be 0 (a ray).
#pragma once

#include "engine3d/collide/Collision.h"
#include "engine3d/geom/Box.h"
#include "engine3d/geom/Line.h"
#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {

// Against a sphere of combined radius `radius` round `centre`; strictly earlier contacts only. A
// sphere that overlaps at the start is not hit.
bool sweepSphere(const Line& line, float radius, const Vector& centre, CollisionState& state);

// Against the front side of the triangle v0, v1, v2 (clockwise seen from the front, the side
// its normal (v1 - v0) x (v2 - v0) points to): the face, then its edges and corners. A sphere
// that starts less than its radius in front of the face, or off an edge or a corner, and moves
// closer touches at time 0.
bool sweepTriangle(const Line& line, float radius, const Vector& v0, const Vector& v1, const Vector& v2,
                   CollisionState& state);

// Against the outside of an axis-aligned box: its faces, edges and corners, as for triangles.
bool sweepBox(const Line& line, float radius, const Box& box, CollisionState& state);

// The box a sphere of `radius` sweeps through along `line`, carried by `toSpace` into another
// space (a model's own), where it bounds the polygons worth testing.
Box sweptBoxIn(const Line& line, float radius, const Transform& toSpace);

}  // namespace vexil::engine3d
