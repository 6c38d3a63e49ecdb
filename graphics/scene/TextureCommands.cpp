// The texture commands: loading, creating and freeing textures, their blend, coordinate set and
// transform, their size and frame buffers, and the texture filters.
#include "basic/StringArgument.h"
#include "graphics/scene/SceneCommands.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"

namespace vexil::graphics::scene {
namespace {

// Pi / 180, so 90 degrees is about 1.5708 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

int32_t LoadTexture(vxStr* file, int32_t flags) {
    StringArgument name(file);
    Scene* scene = sceneForCreation();
    if (!scene) return 0;
    LoadAttempt attempt("LoadTexture", name.text());
    auto texture = scene->textures().load(name.text(), flags);
    // The texture becomes the scene's and the program gets only its handle; a failed load gives
    // whatever the attempt reports instead.
    return texture ? int32_t(scene->addTexture(std::move(texture))) : attempt.failed();
}

int32_t LoadAnimTexture(vxStr* file, int32_t flags, int32_t width, int32_t height, int32_t first, int32_t count) {
    StringArgument name(file);
    Scene* scene = sceneForCreation();
    if (!scene) return 0;
    LoadAttempt attempt("LoadAnimTexture", name.text());
    // Differs from LoadTexture only in passing the frame size and range on to the loader.
    auto texture = scene->textures().load(name.text(), flags, width, height, first, count);
    return texture ? int32_t(scene->addTexture(std::move(texture))) : attempt.failed();
}

int32_t CreateTexture(int32_t width, int32_t height, int32_t flags, int32_t frames) {
    Scene* scene = sceneForCreation();
    if (!scene) return 0;
    return int32_t(scene->addTexture(scene->textures().create(width, height, flags, frames)));
}

void FreeTexture(int32_t texture) {
    // Called only for its check: a handle that names no texture raises the error here, before
    // anything is freed. It also rules out a null scene for the next line.
    requireTexture(texture);
    currentScene()->freeTexture(uint32_t(texture));
}

void TextureBlend(int32_t texture, int32_t blend) { requireTexture(texture).blend = blend; }
// Only the lowest bit counts, so 2 selects set 0 and 3 selects set 1.
void TextureCoords(int32_t texture, int32_t coords) { requireTexture(texture).coords = coords & 1; }

void ScaleTexture(int32_t texture, float uScale, float vScale) {
    // Scaling coordinates works the opposite way to scaling the picture: to show the texture twice
    // as large, a scale of 2 is stored as 0.5. Neither scale may be zero.
    requireTexture(texture).setScale(1 / uScale, 1 / vScale);
}

// Negated for the same reason, since turning the coordinates one way turns the picture the other:
// 90 is stored as about -1.5708.
void RotateTexture(int32_t texture, float angle) { requireTexture(texture).setAngle(-(angle * kRadiansPerDegree)); }

void PositionTexture(int32_t texture, float uOffset, float vOffset) {
    // An offset of 0.25 is stored as -0.25, which shifts the picture forward by a quarter of its
    // width.
    requireTexture(texture).setOffset(-uOffset, -vOffset);
}

int32_t TextureWidth(int32_t texture) {
    // The first frame speaks for the whole texture; without one the size is 0.
    texture::TextureFrame* frame = requireTexture(texture).frame(0);
    return frame ? frame->canvas().width() : 0;
}

int32_t TextureHeight(int32_t texture) {
    texture::TextureFrame* frame = requireTexture(texture).frame(0);
    return frame ? frame->canvas().height() : 0;
}

int32_t TextureBuffer(int32_t texture, int32_t frame) {
    // A frame number that finds nothing gives handle 0 rather than an error, while a wrong texture
    // handle still raises one.
    texture::TextureFrame* found = requireTexture(texture).frame(frame);
    return found ? int32_t(found->handle()) : 0;
}

void ClearTextureFilters() {
    // Filters live with the scene's textures, so without a scene there is nothing to clear, and
    // debug runs report the missing mode.
    if (Scene* scene = sceneForCreation()) scene->textures().filters().clear();
}

void TextureFilter(vxStr* matchText, int32_t flags) {
    StringArgument match(matchText);
    if (Scene* scene = sceneForCreation()) scene->textures().filters().add(match.text(), flags);
}

}  // namespace

std::span<const CommandLink> textureCommands() {
    // Each string lists the parameters in the order of its function, with defaults after the
    // equals sign. LoadTexture falls back to flags 1, CreateTexture to flags 0 and one frame,
    // while LoadAnimTexture has no defaults.
    static const CommandLink table[] = {
        command<&CreateTexture>("%CreateTexture%width%height%flags=0%frames=1"),
        command<&LoadTexture>("%LoadTexture$file%flags=1"),
        command<&LoadAnimTexture>("%LoadAnimTexture$file%flags%width%height%first%count"),
        command<&FreeTexture>("FreeTexture%texture"),
        command<&TextureBlend>("TextureBlend%texture%blend"),
        command<&TextureCoords>("TextureCoords%texture%coords"),
        command<&ScaleTexture>("ScaleTexture%texture#u_scale#v_scale"),
        command<&RotateTexture>("RotateTexture%texture#angle"),
        command<&PositionTexture>("PositionTexture%texture#u_offset#v_offset"),
        command<&TextureWidth>("%TextureWidth%texture"),
        command<&TextureHeight>("%TextureHeight%texture"),
        command<&TextureBuffer>("%TextureBuffer%texture%frame=0"),
        command<&ClearTextureFilters>("ClearTextureFilters"),
        command<&TextureFilter>("TextureFilter$match_text%texture_flags=0"),
    };
    return table;
}

}  // namespace vexil::graphics::scene
