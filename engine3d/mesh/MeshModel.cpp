/*
 * Models share a body through a shared_ptr, so a copy sees later edits of the geometry, while each
 * model keeps its own render brush and its own list of combined brushes.
 */
#include "engine3d/mesh/MeshModel.h"

namespace vexil::engine3d {

MeshModel::MeshModel() : body_(std::make_shared<MeshBody>()) {}

MeshModel::MeshModel(std::shared_ptr<MeshBody> body) : body_(std::move(body)) {}

// surfaceBrushes_ is left out: renderBrushChanged_ starts true, so the copy combines its own list
// on first use.
MeshModel::MeshModel(const MeshModel& other) : Model(other), body_(other.body_), renderBrush_(other.renderBrush_) {}

void MeshModel::setRenderBrush(const graphics::texture::Brush& brush) {
    renderBrush_ = brush;
    renderBrushChanged_ = true;
}

std::span<graphics::texture::Brush> MeshModel::surfaceRenderBrushes() {
    if (renderBrushChanged_ || brushVersionSeen_ != body_->brushVersion() ||
        surfaceBrushes_.size() != body_->surfaceCount()) {
        surfaceBrushes_.clear();
        surfaceBrushes_.reserve(body_->surfaceCount());
        for (const auto& surface : body_->surfaces()) {
            surfaceBrushes_.push_back(graphics::texture::Brush::combine(surface->brush(), renderBrush_));
        }
        brushVersionSeen_ = body_->brushVersion();
        renderBrushChanged_ = false;
    }
    return surfaceBrushes_;
}

}  // namespace vexil::engine3d
