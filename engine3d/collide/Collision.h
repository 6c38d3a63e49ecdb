// What a swept test finds, and what an update remembers of each contact.
#pragma once

#include <cstdint>

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

class Surface;

// The nearest contact found so far along a line: tests only report contacts before `time`
// (spheres strictly before, polygons and boxes at the same time too) and overwrite the state.
struct CollisionState {
    float time = 1;
    Vector normal;               // points away from the obstacle
    Surface* surface = nullptr;  // polygon hits on a mesh only
    int triangle = -1;           // its index within the surface

    void reset() { *this = CollisionState(); }
};

// One contact of the last update, kept by each of the two objects that met.
struct Collision {
    uint32_t entity = 0;  // the other object's handle
    Vector point;         // where the sphere touched
    float time = 0;
    Vector normal;
    uint32_t surface = 0;  // the surface's handle for a polygon hit
    int triangle = -1;
};

// The handle the program knows a surface by; 0 for none.
uint32_t surfaceHandleOf(Surface* surface);

}  // namespace vexil::engine3d
