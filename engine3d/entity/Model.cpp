/*
 * Adds the entity brush's alpha to what an object captures and blends from it when rendering.
 */
#include "engine3d/entity/Model.h"

namespace vexil::engine3d {

void Model::capture() {
    Object::capture();
    capturedAlpha = brush.record().render.alpha;
}

bool Model::beginRender(float tween) {
    Object::beginRender(tween);
    const float alpha = brush.record().render.alpha;
    // Captured 0.2, now 1 and a tween of 0.5 give 0.6.
    renderAlpha = tween != 1 && captured ? capturedAlpha + (alpha - capturedAlpha) * tween : alpha;
    return renderAlpha > 0;
}

}  // namespace vexil::engine3d
