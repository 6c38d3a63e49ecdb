// Picks: the first pickable object a line (or a sphere swept along it) meets, with the objects'
// current world transforms; and whether anything that obscures lies between two points.
#pragma once

#include "engine3d/collide/Collision.h"
#include "engine3d/entity/World.h"

namespace vexil::engine3d {

// The result of the last pick of a world, the objects and surfaces by handle. A miss leaves
// `point` as the previous pick set it.
struct PickRecord {
    uint32_t entity = 0;
    Vector point;
    float time = 1;
    Vector normal;
    uint32_t surface = 0;
    int triangle = -1;
};

// Picks along `line` with a sphere of `radius` and stores the result in `record`; gives the
// object picked, or null.
Object* pick(const World& world, const Line& line, float radius, PickRecord& record);

// Whether no obscuring pickable object other than `from` and `to` lies on the line between
// their world positions.
bool entityVisible(const World& world, Object& from, Object& to);

// The view a camera picks through: its viewport's size, zoom, near and far ranges, and whether
// its projection is orthographic.
struct CameraView {
    float width = 0, height = 0;
    float zoom = 1;
    float nearRange = 1, farRange = 1000;
    bool orthographic = false;
};

// The line in camera space through the viewport point (pixels from the top left), from the
// camera (or, orthographic, from the near window's point) out to the far range.
Line cameraRay(const CameraView& view, float viewportX, float viewportY);

}  // namespace vexil::engine3d
