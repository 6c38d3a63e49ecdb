// The renderable, collidable polygon entity. Its geometry is a mesh body that copies made by
// CopyEntity share; its per-surface render brushes (each surface brush combined with the model's
// render brush) are rebuilt when the body's brushes or the render brush changed.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine3d/entity/Model.h"
#include "engine3d/mesh/MeshBody.h"

namespace vexil::engine3d {

class MeshModel : public Model {
public:
    // A model with a new, empty body.
    MeshModel();
    explicit MeshModel(std::shared_ptr<MeshBody> body);

    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new MeshModel(*this)); }
    MeshModel* getMeshModel() override { return this; }
    // Through the body's collision tree (engine3d/collide/MeshCollide.cpp).
    bool collide(const Line& line, float radius, CollisionState& state, const Transform& transform) override;

    MeshBody& body() const { return *body_; }
    const std::shared_ptr<MeshBody>& sharedBody() const { return body_; }

    // The brush the render pass combined from the entity brush; the surfaces' render brushes
    // follow it.
    void setRenderBrush(const graphics::texture::Brush& brush) override;
    // One render brush per surface, in surface order, rebuilt when stale.
    std::span<graphics::texture::Brush> surfaceRenderBrushes();
    // Queues every surface when the bounding box is not wholly outside the view (MeshRender.cpp).
    void render(const Frustum& frustum) override;

protected:
    MeshModel(const MeshModel& other);

private:
    std::shared_ptr<MeshBody> body_;
    graphics::texture::Brush renderBrush_;
    std::vector<graphics::texture::Brush> surfaceBrushes_;
    uint64_t brushVersionSeen_ = 0;
    bool renderBrushChanged_ = true;
};

}  // namespace vexil::engine3d
