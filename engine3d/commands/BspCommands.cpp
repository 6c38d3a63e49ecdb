// Quake III levels: LoadBSP with the textures found beside the map, and the level's lighting.
#include <algorithm>

#include "basic/StringArgument.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/Md2BspCommands.h"
#include "engine3d/kinds/BSPModel.h"
#include "engine3d/loaders/MeshLoader.h"
#include "engine3d/loaders/ScopedTextureDirectory.h"
#include "graphics/scene/SceneCommands.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"

namespace vexil::engine3d {
namespace {

// Handles of other kinds get the BSP message too: getModel gives null for an entity that is no
// model, and the test on model keeps getBSPModel from being called through it.
BSPModel& requireBSP(int32_t handle) {
    Model* model = requireEntity(handle).getModel();
    BSPModel* bsp = model ? model->getBSPModel() : nullptr;
    if (!bsp) runtimeError("Entity is not a BSP Model");
    return *bsp;
}

// World and parent are checked before the file is read, so a bad parent raises its error without
// the cost of a load; created looks both up again when it adds the model. With no current scene
// the result is 0 and no LoadAttempt is started.
int32_t LoadBSP(vxStr* file, float gammaAdjust, int32_t parent) {
    StringArgument name(file);
    requireWorld();
    parentArgument(parent);
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    if (!scene) return 0;
    const std::string path = name.str();
    LoadAttempt attempt("LoadBSP", path);
    auto bytes = loaders::readModelFile(path);
    if (!bytes) return attempt.failed();
    std::shared_ptr<BspScene> level;
    {
        // The inner block ends this object's life as soon as the level is read, so the map's
        // directory applies to this load alone.
        loaders::ScopedTextureDirectory directory(scene->textures(), path);
        level = BspScene::load(*bytes, gammaAdjust, scene->textures());
    }
    if (!level) return attempt.failed("not a Quake III level (IBSP 46) the reader accepts");
    return created(std::make_unique<BSPModel>(std::move(level)), parent);
}

// Channels are scaled from 0..255 to 0..1 without clamping: 51 becomes 0.2, and 510 becomes 2.
void BSPAmbientLight(int32_t bsp, float red, float green, float blue) {
    requireBSP(bsp).scene().ambient = {red / 255, green / 255, blue / 255};
}

void BSPLighting(int32_t bsp, int32_t useLightmaps) { requireBSP(bsp).scene().setLighting(useLightmaps != 0); }

const CommandLink kCommands[] = {
    command<&LoadBSP>("%LoadBSP$file#gamma_adj=0%parent=0"),
    command<&BSPLighting>("BSPLighting%bsp%use_lightmaps"),
    command<&BSPAmbientLight>("BSPAmbientLight%bsp#red#green#blue"),
};

}  // namespace

std::span<const CommandLink> bspCommands() { return kCommands; }

}  // namespace vexil::engine3d
