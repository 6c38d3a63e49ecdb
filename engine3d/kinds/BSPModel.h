// A model that shows a Quake III level: the faces the camera's cluster can see within the view,
// drawn by face group, and collisions and picks against the level's collision mesh. Copies share
// the level; each keeps its own list of faces to draw.
#pragma once

#include <memory>
#include <vector>

#include "engine3d/entity/Model.h"
#include "engine3d/kinds/BspScene.h"
#include "engine3d/loaders/BspVisibleFaces.h"

namespace vexil::engine3d {

class BSPModel final : public Model {
public:
    explicit BSPModel(std::shared_ptr<BspScene> scene) : scene_(std::move(scene)) {}

    BSPModel* getBSPModel() override { return this; }
    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new BSPModel(*this)); }

    bool collide(const Line& line, float radius, CollisionState& state, const Transform& transform) override;
    void setRenderBrush(const graphics::texture::Brush& brush) override;
    // The visibility walk from the eye's cluster with the view carried into the level's space;
    // each group's faces go out as batches, neighbouring ranges joined.
    void render(const Frustum& frustum) override;
    // The level's ambient colour is the second ambient its groups are lit by.
    void beforeDraw(graphics::scene::SceneDriver& driver) override;

    BspScene& scene() const { return *scene_; }
    const std::shared_ptr<BspScene>& sharedScene() const { return scene_; }
    // The faces the last render took.
    const BspDrawList& drawList() const { return drawList_; }

private:
    BSPModel(const BSPModel& other) : Model(other), scene_(other.scene_) {}

    std::shared_ptr<BspScene> scene_;
    BspDrawList drawList_;
    graphics::texture::Brush renderBrush_;
    std::vector<graphics::texture::Brush> groupBrushes_;  // each group's brush under the render brush
    uint32_t brushVersionSeen_ = ~0u;
    bool renderBrushChanged_ = true;
    std::vector<uint32_t> sorted_;  // scratch of render
};

}  // namespace vexil::engine3d
