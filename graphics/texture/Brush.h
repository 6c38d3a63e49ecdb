// Brushes: how a surface looks. A Brush is a counted reference to a brush record; copies share
// the record, and every change through a brush first makes its record private when shared
// (copy on write). The record's render part is the scene driver's render state once resolved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/texture/Texture.h"

namespace vexil::graphics::texture {

inline constexpr int kBrushLayers = 8;

// Effect bits, named by their values.
namespace fx {
inline constexpr int32_t kFullBright = 1;
inline constexpr int32_t kVertexColors = 2;
inline constexpr int32_t kFlatShaded = 4;
inline constexpr int32_t kNoFog = 8;
inline constexpr int32_t kDoubleSided = 16;
inline constexpr int32_t kAlphaTest = 0x2000;
inline constexpr int32_t kSecondAmbient = 0x4000;
inline constexpr int32_t kVertexEmission = 0x8000;
}  // namespace fx

struct BrushLayer {
    TextureFrame* frame = nullptr;          // the texture's frame, none by default
    const TextureMatrix* matrix = nullptr;  // the texture's transform, none when it has none
    uint32_t matrixOwner = 0;               // id of the texture whose transform `matrix` is
    int32_t blend = kBlendNone;
    int32_t coords = 0;
};

// The render record: what the scene driver takes as its render state.
struct RenderRecord {
    float red = 1, green = 1, blue = 1;
    float shininess = 0;
    float alpha = 1;
    int32_t blend = 0;  // 0 automatic, 1 alpha, 2 multiply, 3 add
    int32_t fx = 0;
    std::array<BrushLayer, kBrushLayers> layers;

    // Layers that draw: those with a frame and a blend.
    int usedLayers() const;
};

struct BrushRecord {
    RenderRecord render;
    int textureCount = 0;  // highest layer with a frame + 1
    bool dirty = false;
    std::array<std::shared_ptr<Texture>, kBrushLayers> textures;
};

class Brush {
public:
    // A new white, opaque brush with a record of its own.
    Brush();

    const BrushRecord& record() const { return *record_; }
    bool sharesRecordWith(const Brush& other) const { return record_ == other.record_; }

    void setColor(float red, float green, float blue);
    // Alpha is not clamped; crossing 1.0 either way makes the brush resolve again.
    void setAlpha(float alpha);
    void setShininess(float shininess);
    void setBlend(int32_t blend);
    void setFx(int32_t fx);
    // Layer `index` (0..7; others are ignored) gets `texture` and its frame `frame` (no frame
    // when the texture has none of that index); the texture count follows.
    void setTexture(int index, std::shared_ptr<Texture> texture, int frame);

    // The render state: the record resolved when dirty, and each layer below the texture count
    // refreshed from its texture (transform, blend, coordinate set).
    const RenderRecord& renderState();
    // Whether surfaces with this brush go in the transparent queue (resolved blend not 0).
    bool transparent() { return renderState().blend != 0; }

    // A surface brush combined with the brush of its entity (a new record).
    static Brush combine(const Brush& surface, const Brush& entity);

private:
    explicit Brush(std::shared_ptr<BrushRecord> record) : record_(std::move(record)) {}
    BrushRecord& edit();
    void resolve();

    std::shared_ptr<BrushRecord> record_;
};

// The total order of brushes (by their render states, compared byte by byte, each 32-bit field
// lowest byte first); equal brushes draw alike. Fetches both render states first.
bool ordersBefore(Brush& a, Brush& b);
bool drawAlike(Brush& a, Brush& b);

}  // namespace vexil::graphics::texture
