// The state of the emulated fixed-function device that the scene driver sets and a renderer
// draws with: render states, texture stages, transforms, material and lights. Plain data: the
// driver decides what goes in (from brushes, cameras and effect bits), the renderer only reads.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/Rect.h"
#include "graphics/texture/Brush.h"

namespace vexil::graphics::scene {

inline constexpr int kMaxStages = 8;
inline constexpr int kMaxLights = 8;

// Row-vector matrices as the engine keeps them: v' = v * m, translation in row 4.
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const Matrix4&) const = default;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

enum class BlendFactor : uint8_t { Zero, One, SourceAlpha, InverseSourceAlpha, DestinationColor };
enum class ColorOp : uint8_t { Disable, SelectTexture, Modulate, Add, BlendTextureAlpha };
enum class AlphaOp : uint8_t { Disable, SelectTexture, SelectCurrent, Modulate };
enum class CoordSource : uint8_t { Set0, Set1, SphereMap };
enum class CullMode : uint8_t { None, Clockwise, CounterClockwise };
// Where the diffuse and ambient, and the emissive material colours come from.
enum class MaterialSource : uint8_t { Material, VertexColor };
enum class LightType : uint8_t { Directional = 1, Point = 2, Spot = 3 };

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
    bool operator==(const Material&) const = default;
};

struct LightDescription {
    LightType type = LightType::Directional;
    ColorValue diffuse{1, 1, 1, 1}, specular{1, 1, 1, 0};
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};
    float range = 1.8446743e19f;  // the square root of the largest float
    float falloff = 1;
    float attenuation0 = 0, attenuation1 = 0.001f, attenuation2 = 0;
    float inner = 0, outer = 1.5707964f;  // full cone angles, radians
};

struct Stage {
    texture::TextureFrame* frame = nullptr;
    ColorOp colorOp = ColorOp::Disable;
    AlphaOp alphaOp = AlphaOp::Disable;
    CoordSource coords = CoordSource::Set0;
    bool clampU = false, clampV = false;
    bool transformed = false;
    texture::TextureMatrix matrix;
};

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

// The part of a viewport inside `bounds` (a buffer's rectangle), summed in 64 bits since a
// viewport holds whatever a program gave; empty for no width or height.
inline Rect viewportArea(const Viewport& v, const Rect& bounds) {
    return clipTo(bounds, v.x, v.y, int64_t(v.x) + v.width, int64_t(v.y) + v.height);
}

struct DeviceState {
    // Lighting and material.
    bool lighting = true;
    uint32_t ambient = 0;  // 0xRRGGBB
    bool colorVertex = false;
    MaterialSource diffuseSource = MaterialSource::VertexColor;
    MaterialSource emissiveSource = MaterialSource::Material;
    bool specular = false;
    Material material;
    std::array<LightDescription, kMaxLights> lights;
    std::array<bool, kMaxLights> lightOn{};
    bool flatShading = false;

    // Fog (linear, from the eye-space depth).
    bool fog = false;
    ColorValue fogColor;
    float fogStart = 1, fogEnd = 1000;

    // Pixel tests and blending.
    bool alphaTest = false;
    uint8_t alphaReference = 128;  // passes when alpha > reference
    bool alphaBlend = false;
    BlendFactor sourceBlend = BlendFactor::SourceAlpha, destinationBlend = BlendFactor::InverseSourceAlpha;
    bool depthTest = true, depthWrite = true, wBuffer = false;
    CullMode cull = CullMode::CounterClockwise;
    bool wireframe = false, dither = true, antialias = false;

    std::array<Stage, kMaxStages> stages;

    Matrix4 world, view, projection;
    Viewport viewport;
};

}  // namespace vexil::graphics::scene
