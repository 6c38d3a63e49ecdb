// MeshModel::render: the mesh's bounding box against the view, the surfaces' render brushes,
// the hardware buffers brought up to date, and one batch per surface.
#include "engine3d/render/MeshRender.h"

#include <array>

#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/SurfaceUpload.h"
#include "engine3d/render/Frustum.h"

namespace vexil::engine3d {

SkinnedUpload skinnedUpload = nullptr;

void MeshModel::render(const Frustum& frustum) {
    MeshBody& body = *body_;
    const Box& box = body.boundingBox();
    if (box.isEmpty()) return;
    // The box's corners carried into the view's space: the same sides of the same planes as the
    // frustum carried into the mesh's space, without rebuilding the planes for every model.
    std::array<Vector, 8> corners;
    for (int i = 0; i < 8; ++i) corners[size_t(i)] = renderTransform * box.corner(i);
    if (frustum.outside(corners)) return;
    const std::span<graphics::texture::Brush> brushes = surfaceRenderBrushes();
    const bool skinned = !body.bones.empty() && skinnedUpload;
    if (skinned) {
        skinnedUpload(*this);
        geometryInWorldSpace = true;
    }
    for (size_t i = 0; i < body.surfaceCount(); ++i) {
        Surface& surface = body.surface(i);
        if (surface.vertexCount() == 0 || surface.triangleCount() == 0) continue;
        if (skinned && !surface.hardware().buffer) continue;
        graphics::scene::VertexBuffer& buffer = skinned ? *surface.hardware().buffer : uploadSurface(surface);
        graphics::texture::Brush& brush = brushes[i];
        (brush.transparent() ? blendedQueue : opaqueQueue)
            .push({&buffer, 0, int(surface.vertexCount()), 0, int(surface.triangleCount()), &brush});
    }
}

}  // namespace vexil::engine3d
