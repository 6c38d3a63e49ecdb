/*
 * Packs the parts of the device state that select a shader program into a ShaderKey, and counts a
 * key's texture stages back up to the first disabled one. Light, specular and vertex-colour bits
 * are set only while lighting is on, so unlit states that differ just there share one program.
 */
#include "graphics/scene/ShaderKey.h"

namespace vexil::graphics::scene {

int ShaderKey::stageCount() const {
    int count = 0;
    while (count < kMaxStages && colorOp(count) != ColorOp::Disable) ++count;
    return count;
}

ShaderKey shaderKeyOf(const DeviceState& state) {
    ShaderKey key;
    if (state.lighting) {
        key.general |= 1;
        for (int i = 0; i < kMaxLights; ++i)
            if (state.lightOn[size_t(i)]) key.general |= uint32_t(state.lights[size_t(i)].type) << (1 + 2 * i);
        if (state.specular) key.general |= 1u << 17;
        if (state.colorVertex && state.diffuseSource == MaterialSource::VertexColor) key.general |= 1u << 18;
        if (state.colorVertex && state.emissiveSource == MaterialSource::VertexColor) key.general |= 1u << 19;
    }
    if (state.flatShading) key.general |= 1u << 20;
    if (state.fog) key.general |= 1u << 21;
    if (state.alphaTest) key.general |= 1u << 22;
    for (int i = 0; i < kMaxStages; ++i) {
        const Stage& stage = state.stages[size_t(i)];
        // A gap ends the packing: if stage 1 has no frame, stage 2 is left out even when set.
        if (stage.colorOp == ColorOp::Disable || !stage.frame) break;
        const uint64_t bits = uint64_t(stage.colorOp) | uint64_t(stage.alphaOp) << 3 | uint64_t(stage.coords) << 5 |
                              uint64_t(stage.transformed && stage.coords != CoordSource::SphereMap) << 7;
        key.stages |= bits << (8 * i);
    }
    return key;
}

}  // namespace vexil::graphics::scene
