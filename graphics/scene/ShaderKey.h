// The shader key: the part of the device state that decides which GLSL program draws, packed
// into two words so programs can be cached per combination.
//
// `general` bit by bit:
//   0       lighting on
//   1-16    two bits per light slot 0-7: 0 off, 1 directional, 2 point, 3 spot (with lighting)
//   17      specular highlights (with lighting)
//   18      diffuse and ambient material from the vertex colour
//   19      emissive material from the vertex colour
//   20      flat shading
//   21      fog
//   22      alpha test
// `stages`: one byte per texture stage, stage 0 lowest, up to the first disabled stage (whose
// byte and all above are 0): colour operation (bits 0-2), alpha operation (bits 3-4),
// coordinate source (bits 5-6), texture transform present (bit 7).
// Everything else (matrices, colours, light positions, fog range, blend factors, z and cull
// modes) is a uniform or plain GL state and does not select a program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/scene/DeviceState.h"

namespace vexil::graphics::scene {

struct ShaderKey {
    uint32_t general = 0;
    uint64_t stages = 0;
    bool operator==(const ShaderKey&) const = default;

    bool lighting() const { return general & 1; }
    // 0 off, else the LightType.
    int lightType(int slot) const { return int(general >> (1 + 2 * slot)) & 3; }
    bool specular() const { return general & (1u << 17); }
    bool diffuseFromVertex() const { return general & (1u << 18); }
    bool emissiveFromVertex() const { return general & (1u << 19); }
    bool flat() const { return general & (1u << 20); }
    bool fog() const { return general & (1u << 21); }
    bool alphaTest() const { return general & (1u << 22); }
    int stageCount() const;
    ColorOp colorOp(int stage) const { return ColorOp((stages >> (8 * stage)) & 7); }
    AlphaOp alphaOp(int stage) const { return AlphaOp((stages >> (8 * stage + 3)) & 3); }
    CoordSource coords(int stage) const { return CoordSource((stages >> (8 * stage + 5)) & 3); }
    bool transformed(int stage) const { return (stages >> (8 * stage + 7)) & 1; }
};

struct ShaderKeyHash {
    size_t operator()(const ShaderKey& key) const {
        return std::hash<uint64_t>()(key.stages * 0x9E3779B97F4A7C15u ^ key.general);
    }
};

ShaderKey shaderKeyOf(const DeviceState& state);

// GLSL 1.50 sources (GL 3.2) of the program for `key`.
std::string vertexShaderSource(const ShaderKey& key);
std::string fragmentShaderSource(const ShaderKey& key);

}  // namespace vexil::graphics::scene
