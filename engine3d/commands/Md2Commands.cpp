// MD2 models: loading with the skin found beside the file, and their frame animation.
#include "engine3d/commands/Md2BspCommands.h"

#include <array>
#include <string>

#include "basic/StringArgument.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/kinds/MD2Model.h"
#include "engine3d/loaders/MeshLoader.h"
#include "graphics/scene/SceneCommands.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"

namespace vexil::engine3d {
namespace {

// Tests model before asking for the MD2 kind, so a camera or pivot handle ends in this error and
// not in a null dereference.
MD2Model& requireMD2(int32_t handle) {
    Model* model = requireEntity(handle).getModel();
    MD2Model* md2 = model ? model->getMD2Model() : nullptr;
    if (!md2) runtimeError("Entity is not an MD2 Model");
    return *md2;
}

// The first skin the file names, looked for beside the model; else an image beside it with the
// model's own name.
std::shared_ptr<graphics::texture::Texture> findSkin(const std::string& file, const Md2File& md2) {
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    if (!scene) return nullptr;
    // For "models/ogre.md2" this gives "models/", separator included. Without a separator
    // find_last_of returns npos, npos + 1 wraps to 0, and the folder is empty.
    const std::string folder = file.substr(0, file.find_last_of("/\\") + 1);
    // Drops the directories stored with a skin's name, so "players/ogre/skin.pcx" is looked for as
    // "skin.pcx" in the model's own folder.
    auto baseName = [](const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); };
    for (const auto& skin : md2.skins) {
        if (skin.empty()) continue;
        if (auto texture = scene->textures().load(folder + baseName(skin), 1)) return texture;
    }
    // "models/ogre.md2" gives "models/ogre"; a name with no dot is kept whole.
    const std::string stem = file.substr(0, file.find_last_of('.'));
    // A stem no longer than the folder holds no file name: the last dot was in a directory, as in
    // "a.b/ogre" with stem "a", or began the name, as in "models/.md2". The extensions would then
    // be added to the wrong path.
    if (stem.size() <= folder.size()) return nullptr;
    for (const char* extension : {".bmp", ".png", ".pcx", ".tga", ".jpg"}) {
        if (auto texture = scene->textures().load(stem + extension, 1)) return texture;
    }
    return nullptr;
}

// World and parent are checked first, so their errors come before any file access. Each later
// failure goes through attempt with its own reason, and the entity joins the world only in the
// last step, so a failed load leaves nothing behind in it.
int32_t LoadMD2(vxStr* file, int32_t parent) {
    StringArgument name(file);
    requireWorld();
    parentArgument(parent);
    const std::string path = name.str();
    LoadAttempt attempt("LoadMD2", path);
    auto bytes = loaders::readModelFile(path);
    if (!bytes) return attempt.failed();
    auto md2 = readMd2(*bytes);
    if (!md2) return attempt.failed("not an MD2 model the reader accepts (damaged or cut short)");
    auto mesh = buildMd2Mesh(*md2);
    if (!mesh || mesh->frames.empty()) return attempt.failed("the model has no frames");
    // The mesh is moved into shared, constant storage; md2 itself stays intact, as findSkin still
    // reads its skin names.
    auto model = std::make_unique<MD2Model>(std::make_shared<const Md2Mesh>(std::move(*mesh)));
    // A missing skin is no failure: the model is then created without setSkin being called.
    if (auto skin = findSkin(path, *md2)) {
        graphics::texture::Brush brush;
        brush.setTexture(0, std::move(skin), 0);
        model->setSkin(brush);
    }
    return created(std::move(model), parent);
}

void AnimateMD2(int32_t md2, int32_t mode, float speed, int32_t first, int32_t last, float transition) {
    requireMD2(md2).animateMd2(mode, speed, first, last, transition);
}

float MD2AnimTime(int32_t md2) { return requireMD2(md2).animation().time(); }

int32_t MD2AnimLength(int32_t md2) { return requireMD2(md2).animation().frameCount(); }

int32_t MD2Animating(int32_t md2) { return requireMD2(md2).animation().animating() ? 1 : 0; }

const CommandLink kCommands[] = {
    command<&LoadMD2>("%LoadMD2$file%parent=0"),
    command<&AnimateMD2>("AnimateMD2%md2%mode=1#speed=1%first_frame=0%last_frame=9999#transition=0"),
    command<&MD2AnimTime>("#MD2AnimTime%md2"),
    command<&MD2AnimLength>("%MD2AnimLength%md2"),
    command<&MD2Animating>("%MD2Animating%md2"),
};

}  // namespace

std::span<const CommandLink> md2Commands() { return kCommands; }

}  // namespace vexil::engine3d
