// The vexil3d module: the 3D command group, every area's table linked in the group's order. Its
// state lives from the module's creation to its destruction; the world inside it only while a
// 3D display is open. The scene belongs to the display (made by Graphics3D, gone with the
// display or EndGraphics), so the module frees nothing of it.
#include "engine3d/commands/AnimationCommands.h"
#include "engine3d/commands/CollisionCommands.h"
#include "engine3d/commands/EntityCommands.h"
#include "engine3d/commands/Md2BspCommands.h"
#include "engine3d/commands/MeshCommands.h"
#include "engine3d/commands/MeshLoadCommands.h"
#include "engine3d/commands/RenderCommands.h"
#include "engine3d/commands/Scene3D.h"
#include "graphics/scene/SceneCommands.h"
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

class Vexil3dModule final : public RuntimeModule {
public:
    const char* name() const override { return "vexil3d"; }
    bool create() override {
        engine3d::startScene3D();
        return true;
    }
    void link(Registrar& r) override {
        using namespace engine3d;
        using namespace graphics::scene;
        linkInGroupOrder(r, {sceneSettingCommands(), sceneCounterCommands(), textureCommands(),     brushCommands(),
                             pivotCommands(),        entityCommands(),       entityBrushCommands(), transformCommands(),
                             meshCommands(),         meshSurfaceCommands(),  meshLoadCommands(),    animationCommands(),
                             worldCommands(),        collisionCommands(),    pickCommands(),        cameraCommands(),
                             lightCommands(),        mirrorCommands(),       renderCommands(),      md2Commands(),
                             bspCommands()});
    }
    void destroy() override { engine3d::stopScene3D(); }
};

}  // namespace

RuntimeModule& vexil3dModule() {
    static Vexil3dModule module;
    return module;
}

}  // namespace vexil
