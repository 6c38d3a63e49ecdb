/*
 * Holds the target from beginScene to endScene so that colour clears can fill it, while draws only
 * add to the counters and, when recording, to the lists.
 */
#include "graphics/scene/NullRenderer.h"

#include "graphics/Canvas.h"

namespace vexil::graphics::scene {

void NullRenderer::beginScene(Canvas& target) {
    ++scenes;
    target_ = &target;
}

void NullRenderer::clear(const Viewport& viewport, bool color, uint32_t rgb, bool depth) {
    if (record_) clears.push_back({viewport, color, rgb, depth});
    // A depth-only clear changes no pixels, and outside a scene there is no target to fill.
    if (!color || !target_) return;
    target_->fillOpaque(viewportArea(viewport, target_->fullRect()), rgb);
}

void NullRenderer::draw(const DeviceState& state, VertexBuffer&, int, int, int, int count) {
    ++drawCalls;
    triangleCount += count;
    if (!record_) return;
    draws.push_back(state);
    triangles.push_back(count);
}

void NullRenderer::endScene(Canvas&, const Viewport& drawn) {
    ++ends;
    target_ = nullptr;
    if (record_) ended.push_back(drawn);
}

}  // namespace vexil::graphics::scene
