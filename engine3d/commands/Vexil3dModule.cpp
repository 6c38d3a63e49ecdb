// The 3D module: its commands in the group's order. The scene itself belongs to the display
// (made by Graphics3D, gone with the display or EndGraphics), so the module frees nothing.
#include "graphics/scene/SceneCommands.h"
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

class Vexil3dModule final : public RuntimeModule {
public:
    const char* name() const override { return "vexil3d"; }
    void link(Registrar& r) override {
        graphics::scene::linkSceneSettingCommands(r);
        graphics::scene::linkSceneCounterCommands(r);
        graphics::scene::linkTextureCommands(r);
        graphics::scene::linkBrushCommands(r);
    }
};

}  // namespace

RuntimeModule& vexil3dModule() {
    static Vexil3dModule module;
    return module;
}

}  // namespace vexil
