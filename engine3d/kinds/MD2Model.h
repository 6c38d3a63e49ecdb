// A model vertex-animated from an MD2 file: the file's data, shared by every copy and freed
// with the last, and the model's own animation state, transition pose and vertex buffer.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine3d/entity/Model.h"
#include "engine3d/kinds/Md2Animation.h"
#include "engine3d/loaders/Md2Mesh.h"
#include "graphics/scene/VertexBuffer.h"

namespace vexil::engine3d {

class MD2Model final : public Model {
public:
    explicit MD2Model(std::shared_ptr<const Md2Mesh> data) : data_(std::move(data)), animation_(data_->frameCount()) {}

    MD2Model* getMD2Model() override { return this; }
    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new MD2Model(*this)); }

    // AnimateMD2: a transition starts from the pose shown now.
    void animateMd2(int mode, float speed, int first, int last, float transition);
    // The model's part of the world update: its own vertex animation, not an animator's.
    void animate(float elapsed) override { animation_.update(elapsed); }
    // The pose shown now, one position and normal per model vertex: the two frames blended, or
    // during a transition the captured pose blended towards the frame at the truncated time.
    void pose(std::span<Vector> positions, std::span<Vector> normals) const;

    // The skin found beside the file: the brush under the entity brush.
    void setSkin(const graphics::texture::Brush& skin) { skin_ = skin; }
    void setRenderBrush(const graphics::texture::Brush& brush) override;
    // When the frames' box is not wholly outside the view: the pose written into the model's
    // vertex buffer (only when it changed since the last render) and one batch of every triangle.
    void render(const Frustum& frustum) override;

    const Md2Animation& animation() const { return animation_; }
    const Md2Mesh& mesh() const { return *data_; }
    const std::shared_ptr<const Md2Mesh>& sharedData() const { return data_; }
    // Null until the first render.
    const graphics::scene::VertexBuffer* vertexBuffer() const { return buffer_.get(); }

private:
    MD2Model(const MD2Model& other)
        : Model(other), data_(other.data_), animation_(other.animation_), skin_(other.skin_) {}

    // What the buffer was last written from.
    struct PoseKey {
        int frameA = -1, frameB = -1;
        float blend = 0, transition = 0;
        bool inTransition = false;
        bool operator==(const PoseKey&) const = default;
    };
    PoseKey poseKey() const;
    void writeBuffer();

    std::shared_ptr<const Md2Mesh> data_;
    Md2Animation animation_;
    std::vector<Vector> capturedPositions_, capturedNormals_;  // made by the first transition
    graphics::texture::Brush skin_, renderBrush_;
    std::unique_ptr<graphics::scene::VertexBuffer> buffer_;
    std::vector<Vector> positions_, normals_;  // scratch of writeBuffer
    PoseKey written_;
    bool captureChanged_ = false;
};

}  // namespace vexil::engine3d
