// Pick modes, picks along lines and entities' axes, line of sight, and the last pick's result.
#include "engine3d/collide/Pick.h"
#include "engine3d/commands/CollisionCommands.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/kinds/Camera.h"

namespace vexil::engine3d {
namespace {

// EntityPick, LinePick and CameraPick all end here. The pick gets the shared record in scene3D()
// to write to, which is where the Picked commands read, so a new pick replaces what they report.
int32_t pickAlong(World& world, const Line& line, float radius) {
    Object* picked = pick(world, line, radius, scene3D().picked);
    publishSweptTriangles();
    return handleOf(picked);
}

void EntityPickMode(int32_t entity, int32_t mode, int32_t obscurer) {
    Object& object = requireObject(entity);
    requireWorld().setPickMode(object, mode, obscurer != 0);
}

// The second triple is an offset from the start, not an end point. When there is no world to pick
// in, the result is 0 and the record of the last pick stays as it was.
int32_t LinePick(float x, float y, float z, float dx, float dy, float dz, float radius) {
    World* world = worldForCommand();
    return world ? pickAlong(*world, {{x, y, z}, {dx, dy, dz}}, radius) : 0;
}

int32_t EntityPick(int32_t entity, float range) {
    Entity& from = requireEntity(entity);
    const Transform& placed = from.worldTransform();
    // The line starts at the entity's world position and runs along its world z axis: with an axis
    // of (0, 0, 1) and a range of 10 the offset is (0, 0, 10). The axis is not normalised here, so
    // any scale it carries stretches the range. Radius 0 makes it a bare line.
    return pickAlong(requireWorld(), {placed.v, placed.m.k * range}, 0);
}

// Through a point of the camera's viewport (pixels from its top left), out to its far range.
int32_t CameraPick(int32_t camera, float viewportX, float viewportY) {
    Camera& from = requireCamera(camera);
    // The values are matched to CameraView's fields by position, so their order must follow that
    // struct.
    const CameraView view{float(from.viewportWidth()),
                          float(from.viewportHeight()),
                          from.zoom(),
                          from.nearRange(),
                          from.farRange(),
                          from.projection == Camera::kOrthographic};
    const Line ray = cameraRay(view, viewportX, viewportY);
    // The ray is made in the camera's own space, so the camera's world transform has to be applied
    // before the pick, which works in world space.
    const Transform& placed = from.worldTransform();
    return pickAlong(requireWorld(), placed * ray, 0);
}

int32_t EntityVisible(int32_t source, int32_t destination) {
    Object& from = requireObject(source);
    Object& to = requireObject(destination);
    return entityVisible(requireWorld(), from, to) ? 1 : 0;
}

// Before the first pick, and after a world is made or destroyed, this is an empty record, so the
// getters then give PickRecord's initial values.
const PickRecord& picked() { return scene3D().picked; }

float PickedX() { return picked().point.x; }
float PickedY() { return picked().point.y; }
float PickedZ() { return picked().point.z; }
float PickedNX() { return picked().normal.x; }
float PickedNY() { return picked().normal.y; }
float PickedNZ() { return picked().normal.z; }
float PickedTime() { return picked().time; }
int32_t PickedEntity() { return int32_t(picked().entity); }
int32_t PickedSurface() { return int32_t(picked().surface); }
int32_t PickedTriangle() { return picked().triangle; }

const CommandLink kCommands[] = {
    command<&EntityPickMode>("EntityPickMode%entity%pick_geometry%obscurer=1"),
    command<&EntityVisible>("%EntityVisible%src_entity%dest_entity"),
    command<&EntityPick>("%EntityPick%entity#range"),
    command<&LinePick>("%LinePick#x#y#z#dx#dy#dz#radius=0"),
    command<&CameraPick>("%CameraPick%camera#viewport_x#viewport_y"),
    command<&PickedX>("#PickedX"),
    command<&PickedY>("#PickedY"),
    command<&PickedZ>("#PickedZ"),
    command<&PickedNX>("#PickedNX"),
    command<&PickedNY>("#PickedNY"),
    command<&PickedNZ>("#PickedNZ"),
    command<&PickedTime>("#PickedTime"),
    command<&PickedEntity>("%PickedEntity"),
    command<&PickedSurface>("%PickedSurface"),
    command<&PickedTriangle>("%PickedTriangle"),
};

}  // namespace

std::span<const CommandLink> pickCommands() { return kCommands; }

}  // namespace vexil::engine3d
