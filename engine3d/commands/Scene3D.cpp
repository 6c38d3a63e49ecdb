#include "engine3d/commands/Scene3D.h"

#include "graphics/GraphicsState.h"

namespace vexil::engine3d {
namespace {

// Until the display calls createWorld and destroyWorld itself, the world follows the display
// here: a display is told apart from the one before by its front buffer's handle, which no
// later display reuses.
struct DisplaySeen {
    const void* driver = nullptr;
    uint32_t front = 0;
    bool operator==(const DisplaySeen&) const = default;
};
DisplaySeen displaySeen;

void followDisplay() {
    const graphics::GraphicsDriver* display = graphics::graphicsState().display.get();
    DisplaySeen now{display, display ? display->frontHandle() : 0};
    if (now == displaySeen) return;
    displaySeen = now;
    destroyWorld();
    if (display && display->settings().is3D) createWorld();
}

}  // namespace

Scene3D& scene3D() {
    static Scene3D scene;
    return scene;
}

World* currentWorld() {
    followDisplay();
    return scene3D().world.get();
}

void createWorld() {
    Scene3D& scene = scene3D();
    scene.world.reset();
    scene.world = std::make_unique<World>(scene.live);
}

void destroyWorld() { scene3D().world.reset(); }

void resetScene3D() {
    destroyWorld();
    displaySeen = {};
    scene3D().tformed = {};
}

}  // namespace vexil::engine3d
