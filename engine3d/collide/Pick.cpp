/*
 * Runs the swept tests over a world's pickable objects. A pick shares one collision state between
 * the objects, so each hit tightens the time the next must beat and the last hit is the nearest.
 * The visibility check needs no nearest contact and ends at the first obscurer. The camera ray is
 * in camera space and has to be carried into world space before it is used for a pick.
 */
#include "engine3d/collide/Pick.h"

#include "engine3d/collide/WorldCollide.h"

namespace vexil::engine3d {

Object* pick(const World& world, const Line& line, float radius, PickRecord& record) {
    CollisionState state;
    Object* picked = nullptr;
    for (Object* object : world.pickables())
        if (collideWith(line, radius, *object, object->worldTransform(), object->pickMode, state)) picked = object;
    record.entity = picked ? picked->handle() : 0;
    // The line at the contact time is the sphere's centre; one radius back along the normal is the
    // point touched.
    if (picked) record.point = line.at(state.time) - state.normal * radius;
    record.time = state.time;
    record.normal = state.normal;
    record.surface = surfaceHandleOf(state.surface);
    record.triangle = state.triangle;
    return picked;
}

bool entityVisible(const World& world, Object& from, Object& to) {
    const Vector start = from.worldPosition();
    const Line line{start, to.worldPosition() - start};
    CollisionState state;
    for (Object* object : world.pickables()) {
        if (object == &from || object == &to || !object->obscurer) continue;
        if (collideWith(line, 0, *object, object->worldTransform(), object->pickMode, state)) return false;
    }
    return true;
}

Line cameraRay(const CameraView& view, float viewportX, float viewportY) {
    // The near window's width. With near range 1, zoom 1 and an 800 by 600 viewport it is 2, so
    // the top right corner gives a = 1 and b = 0.5 * 0.75 * 2 = 0.75.
    const float windowWidth = 2 * view.nearRange / view.zoom;
    const float a = (viewportX / view.width - 0.5f) * windowWidth;
    const float b = (0.5f - viewportY / view.height) * (view.height / view.width) * windowWidth;
    if (view.orthographic) return {{a, b, 0}, {0, 0, view.farRange}};
    return {{}, {view.farRange * a / view.nearRange, view.farRange * b / view.nearRange, view.farRange}};
}

}  // namespace vexil::engine3d
