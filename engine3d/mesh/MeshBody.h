// The geometry of one or more mesh models: an ordered list of surfaces, shared by the models
// copied from one another, with version counters that tell its caches (bounding box, normals,
// collision tree) and the models' render brushes when to rebuild.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/geom/Box.h"
#include "engine3d/geom/Transform.h"
#include "engine3d/mesh/Surface.h"

namespace vexil::engine3d {

class CollisionTree;

class MeshBody {
public:
    MeshBody();
    ~MeshBody();
    MeshBody(const MeshBody&) = delete;
    MeshBody& operator=(const MeshBody&) = delete;

    // Counts every surface added or painted.
    uint64_t brushVersion() const { return brushVersion_; }
    // Counts every change of vertex positions or of the vertex or triangle lists.
    uint64_t geometryVersion() const { return geometryVersion_; }
    void brushChanged() { ++brushVersion_; }
    void geometryChanged() { ++geometryVersion_; }

    const std::vector<std::unique_ptr<Surface>>& surfaces() const { return surfaces_; }
    size_t surfaceCount() const { return surfaces_.size(); }
    Surface& surface(size_t index) const { return *surfaces_[index]; }
    // Appends a surface painted with a copy of the brush.
    Surface& createSurface(const graphics::texture::Brush& brush);
    // The first surface whose brush draws alike, or null.
    Surface* findSurface(graphics::texture::Brush& brush) const;

    // Bounds of every vertex position; the empty box for a mesh without vertices.
    const Box& boundingBox();
    // Built when the geometry changed since it was last built.
    const CollisionTree& collisionTree();

    // Positions go through the transform, normals through its cofactor matrix (not
    // renormalised).
    void transform(const Transform& transform);
    // Appends the source's geometry, moved by `transform` (normals through its cofactor matrix):
    // each source surface joins the first surface whose brush draws alike and that can still
    // address all its vertices with 16-bit indices, else a new one with its brush. The source
    // may be this body.
    void add(MeshBody& source, const Transform& transform = {});
    // Scales and moves the mesh so its bounding box fills `target`; with `uniform` by the smallest
    // of the three factors, centred. An axis along which the mesh has no extent is not scaled
    // (with `uniform`, it takes the common factor); an empty mesh stays as it is.
    void fit(const Box& target, bool uniform);
    // Negates the normals and reverses every triangle's winding.
    void flip();
    // Every surface's brush becomes a copy of the brush.
    void paint(const graphics::texture::Brush& brush);
    // Smooth normals per surface, if the geometry changed since the last time.
    void updateNormals();
    // Adds a light's colour to the vertex colours: all of it with range 0, else by distance and
    // angle from `position` (the mesh's own space).
    void light(const Vector& color, float range, const Vector& position);

    // Bone transforms of a skinned mesh, one per animated object; empty otherwise.
    std::vector<Transform> bones;

private:
    uint64_t brushVersion_ = 0;
    uint64_t geometryVersion_ = 0;
    uint64_t boxVersion_ = 0;
    uint64_t normalsVersion_ = 0;
    uint64_t treeVersion_ = 0;
    Box box_;
    std::unique_ptr<CollisionTree> tree_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
};

}  // namespace vexil::engine3d
