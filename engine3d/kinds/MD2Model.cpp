/*
 * Turns the animation state into vertices and a queued batch. render() culls the model, then
 * compares a key of the current pose with the key the buffer was last written from and calls
 * writeBuffer() only when something differs. writeBuffer() gets its vertices from pose(), which
 * animateMd2() also uses to capture the start of a transition. The batch points at the model's own
 * buffer and brush, so both must live until the queue is drawn.
 */
#include "engine3d/kinds/MD2Model.h"

#include <algorithm>

#include "engine3d/render/Frustum.h"

namespace vexil::engine3d {

void MD2Model::animateMd2(int mode, float speed, int first, int last, float transition) {
    if (transition > 0) {
        // The pose goes into fresh vectors because pose() may be reading the captured ones, when
        // one transition interrupts another. This must come before start(), which overwrites the
        // frames and time being captured.
        std::vector<Vector> positions(data_->vertexCount()), normals(data_->vertexCount());
        pose(positions, normals);
        capturedPositions_ = std::move(positions);
        capturedNormals_ = std::move(normals);
        // Two transitions towards the same frame have equal keys at fraction 0, so the key alone
        // would miss the new captured pose.
        captureChanged_ = true;
    }
    animation_.start(mode, speed, first, last, transition);
}

void MD2Model::pose(std::span<Vector> positions, std::span<Vector> normals) const {
    // A copy made during a transition has the animation state but no captured pose, so the size
    // differs and it shows the plain blend of its two frames.
    if (!animation_.inTransition() || capturedPositions_.size() != data_->vertexCount()) {
        md2Pose(*data_, animation_.frameA(), animation_.frameB(), animation_.blend(), positions, normals);
        return;
    }
    const int frame = animation_.frameAtTime();
    md2Pose(*data_, frame, frame, 0, positions, normals);
    const float t = animation_.transitionFraction();
    size_t count = std::min({positions.size(), normals.size(), capturedPositions_.size()});
    for (size_t v = 0; v < count; ++v) {
        positions[v] = capturedPositions_[v] + (positions[v] - capturedPositions_[v]) * t;
        normals[v] = capturedNormals_[v] + (normals[v] - capturedNormals_[v]) * t;
    }
}

void MD2Model::setRenderBrush(const graphics::texture::Brush& brush) {
    renderBrush_ = graphics::texture::Brush::combine(skin_, brush);
}

MD2Model::PoseKey MD2Model::poseKey() const {
    if (animation_.inTransition()) return {animation_.frameAtTime(), -1, 0, animation_.transitionFraction(), true};
    return {animation_.frameA(), animation_.frameB(), animation_.blend(), 0, false};
}

void MD2Model::writeBuffer() {
    const Md2Mesh& mesh = *data_;
    const size_t count = mesh.vertexCount();
    if (!buffer_) {
        buffer_ = std::make_unique<graphics::scene::VertexBuffer>(count);
        auto& indices = buffer_->indices();
        indices.reserve(mesh.triangles.size() * 3);
        for (const auto& t : mesh.triangles) indices.insert(indices.end(), t.begin(), t.end());
    }
    positions_.resize(count);
    normals_.resize(count);
    pose(positions_, normals_);
    auto vertices = buffer_->vertices();
    for (size_t v = 0; v < count; ++v) {
        auto& out = vertices[v];
        out.x = positions_[v].x, out.y = positions_[v].y, out.z = positions_[v].z;
        out.nx = normals_[v].x, out.ny = normals_[v].y, out.nz = normals_[v].z;
        out.color = 0xFFFFFFFF;
        out.u0 = mesh.texCoords[v][0], out.v0 = mesh.texCoords[v][1];
        out.u1 = out.v1 = 0;
    }
    // Every vertex moves; the indices are written once, and a new buffer is sent whole anyway.
    buffer_->changed(0, buffer_->indices().size());
}

void MD2Model::render(const Frustum& frustum) {
    const Md2Mesh& mesh = *data_;
    if (mesh.frames.empty() || mesh.triangles.empty() || mesh.box.isEmpty()) return;
    // The view is brought into model space, so the box shared by all frames can be tested as it
    // is.
    if (frustum.transformed(renderTransform.inverse()).outside(mesh.box)) return;
    const PoseKey key = poseKey();
    if (!buffer_ || captureChanged_ || !(key == written_)) {
        writeBuffer();
        written_ = key;
        captureChanged_ = false;
    }
    (renderBrush_.transparent() ? blendedQueue : opaqueQueue)
        .push({buffer_.get(), 0, int(mesh.vertexCount()), 0, int(mesh.triangles.size()), &renderBrush_});
}

}  // namespace vexil::engine3d
