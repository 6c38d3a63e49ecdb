// The collision table, the world's update step and capture, and clearing the world.
#include "engine3d/collide/WorldCollide.h"
#include "engine3d/collide/WorldUpdate.h"
#include "engine3d/commands/CollisionCommands.h"
#include "graphics/scene/SceneCommands.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::engine3d {

// Null when there is no world, which each command tests for. The runtime error is raised only in
// debug mode; otherwise a command used without a world does nothing.
World* worldForCommand() {
    World* world = currentWorld();
    if (!world && runtime::debugMode()) runtimeError("3D Graphics mode not set");
    return world;
}

// Stores the count in the first slot of the current scene's stats, as a float; without a scene
// nothing is stored.
void publishSweptTriangles() {
    if (graphics::scene::Scene* scene = graphics::scene::currentScene()) scene->stats[0] = float(sweptTriangleCount());
}

namespace {

void Collisions(int32_t sourceType, int32_t destinationType, int32_t method, int32_t response) {
    if (worldForCommand()) scene3D().collisions.set(sourceType, destinationType, {method, response});
}

void ClearCollisions() {
    if (worldForCommand()) scene3D().collisions.clear();
}

void UpdateWorld(float elapsed) {
    if (World* world = worldForCommand()) {
        updateWorld(*world, scene3D().collisions, elapsed);
        publishSweptTriangles();
    }
}

void CaptureWorld() {
    if (World* world = worldForCommand())
        for (Object* object : world->objects()) object->capture();
}

// Asks currentWorld() directly, so a missing world raises no error even in debug mode, and brushes
// and textures are still freed if there is a scene.
void ClearWorld(int32_t entities, int32_t brushes, int32_t textures) {
    if (entities)
        if (World* world = currentWorld()) world->clear();
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    if (!scene) return;
    if (brushes) scene->freeAllBrushes();
    if (textures) scene->freeAllTextures();
}

// The names in each string stand in the order of the function's parameters, with % where it takes
// an int32_t and # where it takes a float. A change to a signature needs the same change here.
const CommandLink kWorldCommands[] = {
    command<&ClearCollisions>("ClearCollisions"),
    command<&Collisions>("Collisions%source_type%destination_type%method%response"),
    command<&UpdateWorld>("UpdateWorld#elapsed_time=1"),
    command<&CaptureWorld>("CaptureWorld"),
    command<&ClearWorld>("ClearWorld%entities=1%brushes=1%textures=1"),
};

}  // namespace

std::span<const CommandLink> worldCommands() { return kWorldCommands; }

}  // namespace vexil::engine3d
