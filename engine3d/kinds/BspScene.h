// A loaded level as the engine draws it, shared by every copy of its BSPModel and freed with
// the last: the level's tree and face groups, one vertex buffer and brush per group, the
// textures found beside the map, the lightmaps, the ambient colour, the lighting mode and the
// collision mesh.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine3d/loaders/BspLevel.h"
#include "engine3d/mesh/MeshBody.h"
#include "graphics/scene/SceneDriver.h"
#include "graphics/scene/VertexBuffer.h"
#include "graphics/texture/Brush.h"
#include "graphics/texture/TextureLibrary.h"

namespace vexil::engine3d {

class BspScene {
public:
    struct Group {
        std::unique_ptr<graphics::scene::VertexBuffer> buffer;
        graphics::texture::Brush brush;
    };

    // Nothing when the bytes are no level with a node tree. Textures (name + ".tga", else
    // ".jpg") are looked up through the library's directory; lightmaps go through the gamma
    // table of `gammaAdjust`.
    static std::shared_ptr<BspScene> load(std::span<const uint8_t> bytes, float gammaAdjust,
                                          graphics::texture::TextureLibrary& textures);
    // The same from a level already built (no textures, no lightmaps).
    explicit BspScene(BspLevel level);

    const BspLevel& level() const { return level_; }
    // Its textures and lightmaps go to the device now, not at the first frame that draws them.
    void prepareTextures(graphics::scene::SceneDriver& driver) const;
    std::span<Group> groups() { return groups_; }

    // Lightmaps on: a group with a lightmap draws it in slot 0 and its texture in slot 1 under
    // the second ambient colour; without, its texture alone with vertex colours. Off: every group
    // so. Bumps the brush version.
    void setLighting(bool lightmaps);
    bool lightmapsOn() const { return lightmapsOn_; }
    uint32_t brushVersion() const { return brushVersion_; }

    std::array<float, 3> ambient{0, 0, 0};  // 0..1

    // Every colliding face as triangles in surfaces of up to 65536 vertices.
    MeshBody& collisionBody() { return collision_; }

private:
    void makeCollisionBody();

    BspLevel level_;
    std::vector<Group> groups_;
    std::vector<std::shared_ptr<graphics::texture::Texture>> textures_;   // per texture record, null if missing
    std::vector<std::shared_ptr<graphics::texture::Texture>> lightmaps_;  // per lightmap
    bool lightmapsOn_ = true;
    uint32_t brushVersion_ = 0;
    MeshBody collision_;
};

}  // namespace vexil::engine3d
