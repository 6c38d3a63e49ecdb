/*
 * Finds a loader in a fixed table and runs it with the matrix and texture folder that belong to
 * the model's name. An unknown extension and a failed file read each leave their reason through
 * noteLoadFailure beside the empty result.
 */
#include "engine3d/loaders/ModelFiles.h"

#include "engine3d/loaders/ScopedTextureDirectory.h"
#include "engine3d/loaders/ThreeDsLoader.h"
#include "engine3d/loaders/V3dLoader.h"
#include "engine3d/loaders/XLoader.h"
#include "graphics/texture/TextureFilters.h"
#include "host/ImageSource.h"
#include "sys/LoadFailure.h"
#include "sys/WindowsPaths.h"

namespace vexil::engine3d::loaders {
namespace {

// Every loader, by the extension it reads.
const struct {
    std::string_view extension;
    MeshLoader& (*loader)();
} kLoaders[] = {
    {"x", xLoader},
    {"3ds", threeDsLoader},
    {"v3d", v3dLoader},
};

}  // namespace

std::optional<std::vector<uint8_t>> readModelFile(const std::string& file) {
    std::string error;
    auto bytes = readWholeFile(sys::resolvePath(file), &error);
    if (!bytes) sys::noteLoadFailure(error);
    return bytes;
}

MeshLoader* loaderFor(std::string_view extension) {
    for (const auto& entry : kLoaders) {
        if (entry.extension == extension) return &entry.loader();
    }
    return nullptr;
}

std::unique_ptr<MeshModel> loadModelFile(std::string_view name, int hints, LoaderMatrices& matrices,
                                         graphics::texture::TextureLibrary& textures) {
    const std::string file = graphics::texture::lowerCase(name);
    const size_t dot = file.find_last_of('.');
    // A view into `file`, which has to stay unchanged while the view is in use. "models.old/ship"
    // gives "old/ship" and a name without a dot gives "", and neither is in the table.
    const std::string_view extension = dot == std::string::npos ? "" : std::string_view(file).substr(dot + 1);
    MeshLoader* loader = loaderFor(extension);
    if (!loader) {
        sys::noteLoadFailure("no model loader for the extension \"" + std::string(extension) +
                             "\" (.x, .3ds and .v3d are read)");
        return nullptr;
    }
    // Copied, so the loader's matrix stays the same if the table changes during the load.
    const Transform matrix = matrices.lookup(extension);
    // Must stay alive until load has returned, since loaders make their textures while they run.
    ScopedTextureDirectory directory(textures, file);
    return loader->load(file, matrix, hints, textures);
}

}  // namespace vexil::engine3d::loaders
