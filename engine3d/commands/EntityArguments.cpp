/*
 * Turns the integer handles that commands receive into checked entities, and adds new entities to
 * the world. The require functions build on requireEntity and then ask the entity for its kind,
 * where null means the wrong kind and raises that kind's error. Parents take a separate path
 * through live, which yields null for a dead handle, so that a missing parent gets its own
 * message. Creation commands end in created, which repeats the world and parent checks before it
 * hands over ownership.
 */
#include "engine3d/commands/EntityArguments.h"

#include "engine3d/kinds/Camera.h"

#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

Entity* live(int32_t handle) { return scene3D().live.find(uint32_t(handle)); }

}  // namespace

Entity& requireEntity(int32_t handle) { return scene3D().live.get(uint32_t(handle)); }

Entity* optionalEntity(int32_t handle) { return handle ? &requireEntity(handle) : nullptr; }

Object& requireObject(int32_t handle) {
    Object* object = requireEntity(handle).getObject();
    if (!object) runtimeError("Entity is not an object");
    return *object;
}

Camera& requireCamera(int32_t handle) {
    Camera* camera = requireEntity(handle).getCamera();
    if (!camera) runtimeError("Entity is not a camera");
    return *camera;
}

Model& requireModel(int32_t handle) {
    Model* model = requireEntity(handle).getModel();
    if (!model) runtimeError("Entity is not a model");
    return *model;
}

World& requireWorld() {
    World* world = currentWorld();
    if (!world) runtimeError("3D Graphics mode not set");
    return *world;
}

Entity* parentArgument(int32_t handle) {
    if (!handle) return nullptr;
    Entity* parent = live(handle);
    if (!parent) handleError("Parent entity does not exist", uint32_t(handle));
    return parent;
}

int32_t created(std::unique_ptr<Entity> entity, int32_t parent) {
    World& world = requireWorld();
    Entity* parentEntity = parentArgument(parent);
    return handleOf(&world.add(std::move(entity), parentEntity));
}

}  // namespace vexil::engine3d
