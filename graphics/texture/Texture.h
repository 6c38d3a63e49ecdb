// A texture record: a counted reference to a texture set with the blend, coordinate set and 2D
// transform that brushes read from it at every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/texture/TextureSet.h"

namespace vexil::graphics::texture {

// Texture blends (also the blends of brush layers).
enum TextureBlend : int32_t { kBlendNone = 0, kBlendAlpha = 1, kBlendMultiply = 2, kBlendAdd = 3 };

// The transform of texture coordinates: u' = u m[0][0] + v m[1][0] + m[2][0],
// v' = u m[0][1] + v m[1][1] + m[2][1]. Row 4 is kept zero.
struct TextureMatrix {
    float m[4][3] = {};
};

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // A record over `set` with the final flags of its load. Ids count up for the process.
    Texture(std::shared_ptr<TextureSet> set, int flags);

    uint32_t id() const { return id_; }
    int flags() const { return flags_; }
    bool masked() const;
    bool hasAlpha() const;
    const std::shared_ptr<TextureSet>& set() const { return set_; }
    int frameCount() const { return int(frames_.size()); }
    // Frame `index`, or null when there is none.
    TextureFrame* frame(int index) const;

    int32_t blend = kBlendMultiply;
    int32_t coords = 0;  // 0 or 1: the vertex's first or second coordinate pair

    // Each marks the transform in use.
    void setScale(float u, float v);
    void setAngle(float radians);
    void setOffset(float u, float v);
    // The transform's matrix, built when first needed after a change; null while no transform
    // was ever set.
    const TextureMatrix* matrix();

private:
    uint32_t id_;
    std::shared_ptr<TextureSet> set_;
    std::vector<TextureFrame*> frames_;
    int flags_;
    float scaleU_ = 1, scaleV_ = 1, offsetU_ = 0, offsetV_ = 0, angle_ = 0;
    bool transformed_ = false;
    bool matrixValid_ = false;
    TextureMatrix matrix_;
};

}  // namespace vexil::graphics::texture
