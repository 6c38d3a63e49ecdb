// Loading models: LoadMesh flattens the loaded hierarchy into one mesh, LoadAnimMesh keeps it;
// LoaderMatrix sets what a format's loader applies to what it loads.
#include "engine3d/commands/MeshLoadCommands.h"
#include "basic/StringArgument.h"
#include "engine3d/anim/AnimationFiles.h"
#include "engine3d/anim/Animator.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/loaders/ModelFiles.h"
#include "graphics/scene/SceneCommands.h"
#include "platform/LoadAttempt.h"

namespace vexil::engine3d {
namespace {

// The loaded tree, after the checks of a creation command.
std::unique_ptr<MeshModel> loaded(std::string_view name, int32_t parent, int hints) {
    requireWorld();
    parentArgument(parent);
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    if (!scene) return nullptr;
    return loaders::loadModelFile(name, hints, scene3D().loaderMatrices, scene->textures());
}

// LoadAnimSeq's files: the hierarchy a file holds, loaded for its animation.
std::unique_ptr<Entity> loadForAnimation(std::string_view name) {
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    if (!scene) return nullptr;
    LoadAttempt attempt("LoadAnimSeq", name);
    auto tree = loaders::loadModelFile(name, 2, scene3D().loaderMatrices, scene->textures());
    if (!tree) attempt.failed();
    return tree;
}

// Every mesh of the tree in its world placement, children before their parents.
void flatten(Entity& root, MeshBody& into) {
    root.forEachPostOrder([&into](Entity& entity) {
        Model* model = entity.getModel();
        MeshModel* mesh = model ? model->getMeshModel() : nullptr;
        if (!mesh || mesh->body().surfaceCount() == 0) return;
        const Transform& world = entity.worldTransform();
        if (world == Transform()) {
            into.add(mesh->body());
            return;
        }
        MeshBody placed;
        placed.add(mesh->body());
        placed.transform(world);
        into.add(placed);
    });
}

int32_t LoadMesh(vxStr* file, int32_t parent) {
    StringArgument name(file);
    LoadAttempt attempt("LoadMesh", name.text());
    auto tree = loaded(name.text(), parent, loaders::kLoadStatic);
    if (!tree) return attempt.failed();
    auto mesh = std::make_unique<MeshModel>();
    flatten(*tree, mesh->body());
    return created(std::move(mesh), parent);
}

int32_t LoadAnimMesh(vxStr* file, int32_t parent) {
    StringArgument name(file);
    LoadAttempt attempt("LoadAnimMesh", name.text());
    auto tree = loaded(name.text(), parent, loaders::kLoadAnimated);
    if (!tree) return attempt.failed();
    // Posed at frame 0 of sequence 0, not animating.
    if (tree->animator) tree->animator->animate(Animator::kLoop, 0, 0, 0);
    return created(std::move(tree), parent);
}

void LoaderMatrix(vxStr* extension, float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy,
                  float zz) {
    StringArgument text(extension);
    scene3D().loaderMatrices.set(text.text(), Transform(Matrix({xx, xy, xz}, {yx, yy, yz}, {zx, zy, zz}), {}));
}

const CommandLink kCommands[] = {
    command<&LoaderMatrix>("LoaderMatrix$file_ext#xx#xy#xz#yx#yy#yz#zx#zy#zz"),
    command<&LoadMesh>("%LoadMesh$file%parent=0"),
    command<&LoadAnimMesh>("%LoadAnimMesh$file%parent=0"),
};

}  // namespace

std::span<const CommandLink> meshLoadCommands() {
    setAnimationFileLoader(loadForAnimation);
    return kCommands;
}

}  // namespace vexil::engine3d
