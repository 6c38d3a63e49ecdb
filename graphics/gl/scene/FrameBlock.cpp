/*
 * Keeps a copy of the device state behind the shared uniform block, tells when that state changed,
 * and builds the block from the copy. The block is made from what the last update stored, so
 * update comes before block.
 */
#include "graphics/gl/scene/FrameBlock.h"

#include <cmath>
#include <cstring>

#include "graphics/scene/MatrixMath.h"

namespace vexil::graphics::scene {
namespace {

// Comparing bytes makes a NaN equal to itself, so it doesn't count as a change on each call; 0 and
// -0 differ, which costs one needless refill.
template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool FrameInputs::update(const DeviceState& state) {
    if (known_ && sameBytes(view_, state.view) && sameBytes(projection_, state.projection) &&
        sameBytes(lights_, state.lights) && sameBytes(fogColor_, state.fogColor) && fogStart_ == state.fogStart &&
        fogEnd_ == state.fogEnd)
        return false;
    // After forget, the next update gets here even with equal state.
    known_ = true;
    view_ = state.view;
    projection_ = state.projection;
    lights_ = state.lights;
    fogColor_ = state.fogColor;
    fogStart_ = state.fogStart;
    fogEnd_ = state.fogEnd;
    return true;
}

FrameBlock FrameInputs::block() const {
    // Zeroed, so the floats that pad fog colour and range to four are defined.
    FrameBlock b{};
    std::memcpy(b.projection, &projection_.m[0][0], sizeof b.projection);
    b.fogColor[0] = fogColor_.r;
    b.fogColor[1] = fogColor_.g;
    b.fogColor[2] = fogColor_.b;
    b.fogRange[0] = fogStart_;
    b.fogRange[1] = fogEnd_;
    for (size_t i = 0; i < kMaxLights; ++i) {
        const LightDescription& light = lights_[i];
        const auto p = transformPoint(view_, light.position);
        auto d = transformDirection(view_, light.direction);
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A zero direction stays zero; dividing would fill it with NaN.
        if (length > 0)
            for (float& c : d) c /= length;
        std::copy(p.begin(), p.end(), b.lightPosition[i]);
        std::copy(d.begin(), d.end(), b.lightDirection[i]);
        const float diffuse[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b, 0};
        const float specular[4] = {light.specular.r, light.specular.g, light.specular.b, 0};
        const float attenuation[4] = {light.attenuation0, light.attenuation1, light.attenuation2, light.range};
        // The angles span the whole cone: an outer angle of 120 degrees (2π/3) gives cos 60° =
        // 0.5.
        const float cone[4] = {std::cos(light.inner / 2), std::cos(light.outer / 2), light.falloff, 0};
        std::copy(std::begin(diffuse), std::end(diffuse), b.lightDiffuse[i]);
        std::copy(std::begin(specular), std::end(specular), b.lightSpecular[i]);
        std::copy(std::begin(attenuation), std::end(attenuation), b.lightAttenuation[i]);
        std::copy(std::begin(cone), std::end(cone), b.lightCone[i]);
    }
    return b;
}

}  // namespace vexil::graphics::scene
