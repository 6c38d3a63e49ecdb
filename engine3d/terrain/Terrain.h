// The terrain model: a height field rendered through the view-dependent split, in terrain space
// (x and z from 0 to the size, height 0 to 1) that the entity's transform scales and places.
// Collisions and picks walk its error tree at full resolution.
#pragma once

#include <memory>

#include "engine3d/entity/Model.h"
#include "engine3d/terrain/HeightField.h"
#include "graphics/scene/VertexBuffer.h"

namespace vexil::engine3d {

class Terrain final : public Model {
public:
    static constexpr int kDefaultDetail = 2000;

    // `size` must be valid (HeightField::validSize).
    explicit Terrain(int size) : field_(size) {}

    Terrain* getTerrain() override { return this; }

    terrain::HeightField& field() { return field_; }
    const terrain::HeightField& field() const { return field_; }

    // TerrainDetail: the triangle budget (recreating the vertex buffer) and geomorphing.
    void setDetail(int level, bool morph);
    int detail() const { return detail_; }
    bool morph() const { return morph_; }
    // TerrainShading: smooth per-vertex normals, else every normal points up.
    void setShading(bool smooth) { shading_ = smooth; }
    bool shading() const { return shading_; }

    // The world position of the surface point below or above a world point (TerrainX/Y/Z).
    Vector surfacePoint(const Vector& world);

    void render(const Frustum& frustum) override;
    bool collide(const Line& line, float radius, CollisionState& state, const Transform& transform) override;

    // The buffer the last render filled (null before the first).
    const graphics::scene::VertexBuffer* buffer() const { return buffer_.get(); }
    size_t renderedTriangles() const { return renderedTriangles_; }

private:
    void fill();

    terrain::HeightField field_;
    int detail_ = kDefaultDetail;
    bool morph_ = false, shading_ = false;
    std::unique_ptr<graphics::scene::VertexBuffer> buffer_;
    size_t vertexCapacity_ = 0, triangleCapacity_ = 0, renderedTriangles_ = 0;
};

// Called with "OUCH!" when a collision meets a terrain triangle with two coinciding corners;
// the commands point it at the debug log.
extern void (*terrainWarning)(const char* text);

}  // namespace vexil::engine3d
