// An infinite plane: its local x-z plane, seen from above only, drawn for each view as the part
// the view can see (the far rectangle of the view cut into segments x segments cells, each cell
// carried down onto the plane from the eye), so the batch's size depends on the segment count
// and not on how far the view reaches. Spheres and picks moving down onto it from above hit it.
#pragma once

#include <memory>
#include <vector>

#include "engine3d/entity/Model.h"

namespace vexil::engine3d {

class PlaneModel final : public Model {
public:
    static constexpr int kMaxSegments = 20;

    // Segments outside 1..kMaxSegments are held within it.
    explicit PlaneModel(int segments);
    ~PlaneModel() override;

    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new PlaneModel(*this)); }
    PlaneModel* getPlaneModel() override { return this; }

    bool collide(const Line& line, float radius, CollisionState& state, const Transform& transform) override;
    void render(const Frustum& frustum) override;

    int segments() const { return segments_; }

private:
    PlaneModel(const PlaneModel& other);

    int segments_;
    // Written for each view; each copy has its own, since two copies may both wait to be drawn.
    std::unique_ptr<graphics::scene::VertexBuffer> buffer_;
    std::vector<Vector> grid_;
};

}  // namespace vexil::engine3d
