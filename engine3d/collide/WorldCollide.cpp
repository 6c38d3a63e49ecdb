#include "engine3d/collide/WorldCollide.h"

#include "engine3d/collide/CollisionTable.h"
#include "engine3d/collide/SweptTests.h"

namespace vexil::engine3d {
namespace {

// The box lives in the object's unscaled axes: the line goes into that frame and the normal of
// a contact comes back out.
bool collideWithBox(const Line& line, float radius, const Box& box, const Transform& transform, CollisionState& state) {
    const Matrix axes{transform.m.i.normalized(), transform.m.j.normalized(), transform.m.k.normalized()};
    const Matrix toBox = axes.inverse();
    const Line local{toBox * (line.o - transform.v), toBox * line.d};
    if (!sweepBox(local, radius, box, state)) return false;
    state.normal = axes * state.normal;
    return true;
}

}  // namespace

int64_t& sweptTriangleCount() {
    static int64_t count = 0;
    return count;
}

bool collideWith(const Line& line, float radius, Object& target, const Transform& transform, int method,
                 CollisionState& state) {
    switch (method) {
        case kSphereMethod: return sweepSphere(line, radius + target.collisionRadius, transform.v, state);
        case kPolygonMethod: return target.collide(line, radius, state, transform);
        case kBoxMethod: return collideWithBox(line, radius, target.collisionBox, transform, state);
        default: return false;
    }
}

}  // namespace vexil::engine3d
