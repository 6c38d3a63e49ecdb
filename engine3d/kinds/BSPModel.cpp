/*
 * Draws a shared level and collides against it. A render carries the view into level space,
 * collects the visible faces, refreshes the combined brushes if they are out of date, and queues
 * each group's triangles as joined ranges. The scene's brush version tells each model when the
 * shared group brushes have changed.
 */
#include "engine3d/kinds/BSPModel.h"

#include <algorithm>

#include "engine3d/collide/WorldCollide.h"
#include "engine3d/render/Frustum.h"
#include "graphics/scene/SceneDriver.h"

namespace vexil::engine3d {

bool BSPModel::collide(const Line& line, float radius, CollisionState& state, const Transform& transform) {
    return collideMeshBody(scene_->collisionBody(), line, radius, state, transform);
}

void BSPModel::setRenderBrush(const graphics::texture::Brush& brush) {
    renderBrush_ = brush;
    renderBrushChanged_ = true;
}

void BSPModel::beforeDraw(graphics::scene::SceneDriver& driver) {
    driver.setSecondAmbient(scene_->ambient[0], scene_->ambient[1], scene_->ambient[2]);
}

void BSPModel::render(const Frustum& frustum) {
    BspScene& scene = *scene_;
    const BspLevel& level = scene.level();
    if (!level.hasTree()) return;
    // Level planes and faces stay in level space, so the view is moved to them by the inverse
    // transform.
    const Frustum local = frustum.transformed(renderTransform.inverse());
    drawList_.collect(level, local.points[Frustum::kEye], local.planes);

    auto groups = scene.groups();
    // The combined brushes are kept between frames. A rebuild must come before the pushes below,
    // since batches are given the addresses of elements of groupBrushes_.
    if (renderBrushChanged_ || brushVersionSeen_ != scene.brushVersion() || groupBrushes_.size() != groups.size()) {
        groupBrushes_.clear();
        for (auto& group : groups)
            groupBrushes_.push_back(graphics::texture::Brush::combine(group.brush, renderBrush_));
        brushVersionSeen_ = scene.brushVersion();
        renderBrushChanged_ = false;
    }

    for (uint32_t g : drawList_.groups()) {
        graphics::scene::VertexBuffer& buffer = *groups[g].buffer;
        graphics::texture::Brush& brush = groupBrushes_[g];
        RenderQueue& queue = brush.transparent() ? blendedQueue : opaqueQueue;
        // Records in buffer order, ranges that follow one another drawn as one.
        const auto& records = drawList_.recordsOf(g);
        sorted_.assign(records.begin(), records.end());
        // Only neighbours in this order can be joined: records starting at 0, 2 and 9 with 2, 3
        // and 1 triangles become the ranges 0 + 5 and 9 + 1.
        std::sort(sorted_.begin(), sorted_.end(), [&](uint32_t a, uint32_t b) {
            return level.records[a].firstTriangle < level.records[b].firstTriangle;
        });
        uint32_t first = 0, count = 0;
        for (uint32_t r : sorted_) {
            const BspFaceRecord& record = level.records[r];
            // A count of 0 means no range is open, so a record without triangles queues nothing by
            // itself.
            if (count && record.firstTriangle == first + count) {
                count += record.triangleCount;
                continue;
            }
            if (count) queue.push({&buffer, 0, int(buffer.vertexCount()), int(first), int(count), &brush});
            first = record.firstTriangle;
            count = record.triangleCount;
        }
        // The last range has no following record to push it out.
        if (count) queue.push({&buffer, 0, int(buffer.vertexCount()), int(first), int(count), &brush});
    }
}

}  // namespace vexil::engine3d
