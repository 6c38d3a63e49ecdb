// RenderWorld (the listeners follow their entities after it), and the mirrors that add
// reflected views to it.
#include "engine3d/commands/RenderCommands.h"

#include "engine3d/commands/EntityArguments.h"
#include "engine3d/kinds/Listener.h"
#include "engine3d/kinds/Mirror.h"
#include "graphics/GraphicsDriver.h"
#include "graphics/GraphicsState.h"
#include "graphics/scene/SceneCommands.h"

namespace vexil::engine3d {
namespace {

void RenderWorld(float tween) {
    World& world = requireWorld();
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    // Without a scene the command ends quietly, before the triangle count or the listeners are
    // touched.
    if (!scene) return;
    graphics::scene::SceneDriver& driver = scene->driver();
    // The driver's count keeps running from one render to the next, so it is read before and after
    // and the difference belongs to this render: 1200 before and 1500 after records 300.
    const int64_t before = driver.trianglesRendered();
    scene3D().renderPass.renderWorld(world, driver, graphics::graphicsState().display->back(), tween);
    scene->lastRenderTriangles = driver.trianglesRendered() - before;
    for (Listener* listener : world.listeners()) listener->update();
}

// The new mirror is handed over to created, which also deals with the parent handle.
int32_t CreateMirror(int32_t parent) { return created(std::make_unique<Mirror>(), parent); }

const CommandLink kRenderCommands[] = {
    command<&RenderWorld>("RenderWorld#tween=1"),
};
const CommandLink kMirrorCommands[] = {
    command<&CreateMirror>("%CreateMirror%parent=0"),
};

}  // namespace

std::span<const CommandLink> renderCommands() { return kRenderCommands; }
std::span<const CommandLink> mirrorCommands() { return kMirrorCommands; }

}  // namespace vexil::engine3d
