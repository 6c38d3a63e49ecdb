// Terrains: creating them empty or from a heightmap image, their detail and shading, reading and
// editing heights, and the surface point below a world point.
#include "engine3d/commands/TerrainCommands.h"

#include <algorithm>

#include "basic/StringArgument.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/terrain/Terrain.h"
#include "graphics/ImageFile.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "platform/LoadAttempt.h"
#include "sys/WindowsPaths.h"

namespace vexil::engine3d {
namespace {

// What a heightmap's side breaks: sides are powers of two, and 2^n + 1 (common for heightmaps
// made for other engines) is one row and column too many.
std::string sizeRule(int side) {
    // Callers use this only for a side that validSize has turned down, so the rule always applies.
    // The limit comes from kMaxSize, which keeps the text in step with the check.
    std::string rule =
        "a terrain's side must be a power of two from 1 to " + std::to_string(terrain::HeightField::kMaxSize);
    // The hint is added when one less than the side would be valid: 129 gives "(129 is 128 + 1:
    // ...)", while 100 gets the general rule alone. Sides up to 2 are kept out because 2 is 1 + 1
    // and yet a power of two itself.
    if (side > 2 && terrain::HeightField::validSize(side - 1))
        rule += " (" + std::to_string(side) + " is " + std::to_string(side - 1) +
                " + 1: leave out the last row and column)";
    return rule;
}

// The terrain, or null for another entity ("Entity is not a terrain" in debug runs).
Terrain* terrainArgument(int32_t handle) {
    // Two queries are needed because getTerrain belongs to Model: an entity that is no model, such
    // as a camera, gives null at the first, a sprite at the second. Callers must expect null.
    Model* model = requireEntity(handle).getModel();
    Terrain* terrain = model ? model->getTerrain() : nullptr;
    if (!terrain && runtime::debugMode()) runtimeError("Entity is not a terrain");
    return terrain;
}

void logWarning(const char* text) {
    // Without a current window the warning is dropped.
    if (AppWindow* window = AppWindow::current()) window->debugLog(text);
}

int32_t createdTerrain(std::unique_ptr<Terrain> terrain, int32_t parent) {
    // Both creating commands pass through here, so the hook is in place before the program gets a
    // terrain's handle. Setting it again for later terrains changes nothing.
    terrainWarning = &logWarning;
    return created(std::move(terrain), parent);
}

int32_t CreateTerrain(int32_t size, int32_t parent) {
    if (!terrain::HeightField::validSize(size)) runtimeError("Illegal terrain size");
    requireWorld();
    // The result is not used: the call stands here so that a parent it rejects stops the command
    // before a terrain is built. The handle itself goes on to created.
    parentArgument(parent);
    return createdTerrain(std::make_unique<Terrain>(size), parent);
}

int32_t LoadTerrain(vxStr* file, int32_t parent) {
    StringArgument name(file);
    requireWorld();
    parentArgument(parent);
    LoadAttempt attempt("LoadTerrain", name.text());
    auto image = graphics::loadArgbImage(sys::resolvePath(name.text()));
    if (!image) {
        // The attempt is told first, since runtimeError has to leave the command: the lines below
        // read through image.
        attempt.failed();
        runtimeError("Unable to load heightmap image");
    }
    const std::string size = std::to_string(image->width) + " x " + std::to_string(image->height) + " pixels";
    if (image->width != image->height) {
        attempt.failed(size + ": a terrain's heightmap must be square");
        runtimeError("Terrain must be square");
    }
    // Width and height are equal by now, so checking one covers both.
    if (!terrain::HeightField::validSize(image->width)) {
        attempt.failed(size + ": " + sizeRule(image->width));
        runtimeError("Illegal terrain size");
    }
    const int side = image->width;
    auto terrain = std::make_unique<Terrain>(side);
    terrain::HeightField& field = terrain->field();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint32_t argb = image->pixels[size_t(y) * size_t(side) + size_t(x)];
            // Image rows run from the top, terrain rows the other way: with a side of 4, row 0
            // lands at z 3 and row 3 at z 0. The height is the brightest of red, green and blue,
            // with alpha ignored, so 0xFF204060 gives 0x60, or 96.
            field.setByte(x, side - 1 - y, uint8_t(std::max({argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF})));
        }
    }
    image.reset();
    return createdTerrain(std::move(terrain), parent);
}

void TerrainDetail(int32_t handle, int32_t level, int32_t morph) {
    if (Terrain* terrain = terrainArgument(handle)) terrain->setDetail(level, morph != 0);
}

void TerrainShading(int32_t handle, int32_t enable) {
    if (Terrain* terrain = terrainArgument(handle)) terrain->setShading(enable != 0);
}

float TerrainHeight(int32_t handle, int32_t x, int32_t z) {
    Terrain* terrain = terrainArgument(handle);
    // Outside debug runs a handle of another kind of entity reads as height 0.
    return terrain ? terrain->field().height(x, z) : 0;
}

void ModifyTerrain(int32_t handle, int32_t x, int32_t z, float height, int32_t realtime) {
    if (Terrain* terrain = terrainArgument(handle)) terrain->field().modify(x, z, height, realtime != 0);
}

int32_t TerrainSize(int32_t handle) {
    Terrain* terrain = terrainArgument(handle);
    return terrain ? terrain->field().size() : 0;
}

// Each of the three commands below works out the whole point and keeps one coordinate, so a
// program that reads x, y and z pays for three queries.
Vector surfacePoint(int32_t handle, float x, float y, float z) {
    Terrain* terrain = terrainArgument(handle);
    return terrain ? terrain->surfacePoint({x, y, z}) : Vector{};
}
float TerrainX(int32_t handle, float x, float y, float z) { return surfacePoint(handle, x, y, z).x; }
float TerrainY(int32_t handle, float x, float y, float z) { return surfacePoint(handle, x, y, z).y; }
float TerrainZ(int32_t handle, float x, float y, float z) { return surfacePoint(handle, x, y, z).z; }

// The mark before a name gives its type: % an integer, # a float, $ a string. A leading mark is
// the result's type. The marks must follow the C++ parameters in order.
const CommandLink kCommands[] = {
    command<&CreateTerrain>("%CreateTerrain%grid_size%parent=0"),
    command<&LoadTerrain>("%LoadTerrain$heightmap_file%parent=0"),
    command<&TerrainDetail>("TerrainDetail%terrain%detail_level%morph=0"),
    command<&TerrainShading>("TerrainShading%terrain%enable"),
    command<&TerrainX>("#TerrainX%terrain#world_x#world_y#world_z"),
    command<&TerrainY>("#TerrainY%terrain#world_x#world_y#world_z"),
    command<&TerrainZ>("#TerrainZ%terrain#world_x#world_y#world_z"),
    command<&TerrainSize>("%TerrainSize%terrain"),
    command<&TerrainHeight>("#TerrainHeight%terrain%terrain_x%terrain_z"),
    command<&ModifyTerrain>("ModifyTerrain%terrain%terrain_x%terrain_z#height%realtime=0"),
};

}  // namespace

std::span<const CommandLink> terrainCommands() { return kCommands; }

}  // namespace vexil::engine3d
