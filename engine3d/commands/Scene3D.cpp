/*
 * Keeps the one Scene3D of the program and ties its world to the display. An observer makes a
 * fresh world when a 3D display opens and drops it when a display closes. startScene3D must run
 * before any display opens for this to work, and stopScene3D undoes it.
 */
#include "engine3d/commands/Scene3D.h"

#include "graphics/DisplayHooks.h"
#include "graphics/GraphicsDriver.h"

namespace vexil::engine3d {
namespace {

void createWorld() {
    Scene3D& scene = scene3D();
    // The old world must go first: the assignment alone would build the new one while the old
    // still exists, with both using scene.live.
    scene.world.reset();
    scene.world = std::make_unique<World>(scene.live);
    scene.collisions.clear();
    scene.picked = {};
    scene.loaderMatrices.reset();
    scene.projected = {};
}

// The TForm and CameraProject results are left alone here, so they outlast a closed display;
// startScene3D and stopScene3D clear them on their own.
void destroyWorld() {
    Scene3D& scene = scene3D();
    scene.world.reset();
    scene.collisions.clear();
    scene.picked = {};
}

// Graphics3D opens a 3D display; Graphics, EndGraphics and the graphics module's end close the
// one before, while its canvases are still there.
class WorldFollowsDisplay final : public graphics::DisplayObserver {
public:
    void displayOpened(graphics::GraphicsDriver& display) override {
        if (display.settings().is3D) createWorld();
    }
    void displayClosing(graphics::GraphicsDriver&) override { destroyWorld(); }
};

WorldFollowsDisplay worldFollowsDisplay;

}  // namespace

Scene3D& scene3D() {
    static Scene3D scene;
    return scene;
}

void startScene3D() {
    destroyWorld();
    scene3D().tformed = {};
    scene3D().projected = {};
    graphics::addDisplayObserver(worldFollowsDisplay);
}

void stopScene3D() {
    // The observer goes first, so no display opened later can bring back a world.
    graphics::removeDisplayObserver(worldFollowsDisplay);
    destroyWorld();
    scene3D().tformed = {};
    scene3D().projected = {};
}

}  // namespace vexil::engine3d
