#include "engine3d/kinds/MD2Model.h"

#include <algorithm>

namespace vexil::engine3d {

void MD2Model::animateMd2(int mode, float speed, int first, int last, float transition) {
    if (transition > 0) {
        std::vector<Vector> positions(data_->vertexCount()), normals(data_->vertexCount());
        pose(positions, normals);
        capturedPositions_ = std::move(positions);
        capturedNormals_ = std::move(normals);
    }
    animation_.start(mode, speed, first, last, transition);
}

void MD2Model::pose(std::span<Vector> positions, std::span<Vector> normals) const {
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

}  // namespace vexil::engine3d
