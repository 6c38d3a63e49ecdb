// RenderWorld: every object prepares its render transform, models are sorted into the ordered
// (non-zero render order, largest first) and unordered lists, and each camera that renders
// draws, after one reflected view per mirror, its normal view: positive orders without depth,
// the unordered models with depth (opaque at once, transparent ones afterwards farthest first),
// then negative orders without depth on top.
#pragma once

#include <utility>
#include <vector>

#include "engine3d/entity/World.h"
#include "engine3d/kinds/Camera.h"
#include "graphics/Canvas.h"
#include "graphics/scene/SceneDriver.h"

namespace vexil::engine3d {

// A transform as the driver's row-vector matrix.
graphics::scene::Matrix4 deviceMatrix(const Transform& t);

class RenderPass {
public:
    void renderWorld(World& world, graphics::scene::SceneDriver& driver, graphics::Canvas& target, float tween);

private:
    bool setUpCamera(Camera& camera);
    void renderView(Camera& camera, Mirror* mirror);
    // Auto-fade and the render brush for this view; false when the model is not drawn.
    bool visible(Model& model);
    void fill(Model& model, const Frustum& frustum);
    void draw(Model& model, RenderQueue& queue);
    void pushTransparent(Model& model);
    void drainTransparent();

    graphics::scene::SceneDriver* driver_ = nullptr;
    std::vector<Model*> ordered_, unordered_;
    std::vector<std::pair<float, Model*>> transparent_;  // max-heap by distance
    Vector cameraPosition_;
};

}  // namespace vexil::engine3d
