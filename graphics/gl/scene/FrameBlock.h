// The uniforms every program shares within a view: projection, fog and the eight light slots
// in eye space, laid out as the shaders' std140 block "Frame" (graphics/scene/ShaderSource).
// The renderer keeps one GL buffer of it, refilled only when a camera, a view or the lights
// change, so a draw uploads just its own matrices and material.
#pragma once

#include <array>

#include "graphics/scene/DeviceState.h"

namespace vexil::graphics::scene {

struct FrameBlock {
    float projection[16];
    float fogColor[4];
    float fogRange[4];  // start, end
    float lightPosition[kMaxLights][4];
    float lightDirection[kMaxLights][4];
    float lightDiffuse[kMaxLights][4];
    float lightSpecular[kMaxLights][4];
    float lightAttenuation[kMaxLights][4];  // constant, linear, quadratic, range
    float lightCone[kMaxLights][4];         // cos of half the inner and outer angles, falloff
};
static_assert(sizeof(FrameBlock) == (16 + 4 + 4 + 6 * 4 * kMaxLights) * sizeof(float));

// The device state the block is made of; `update` tells whether it moved since the last call.
class FrameInputs {
public:
    bool update(const DeviceState& state);
    void forget() { known_ = false; }
    FrameBlock block() const;

private:
    bool known_ = false;
    Matrix4 view_, projection_;
    std::array<LightDescription, kMaxLights> lights_;
    ColorValue fogColor_;
    float fogStart_ = 0, fogEnd_ = 0;
};

}  // namespace vexil::graphics::scene
