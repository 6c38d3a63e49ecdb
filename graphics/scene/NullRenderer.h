// The scene's backend where there is no GL context: it draws nothing and counts what it is
// given. A colour clear fills its viewport of the target on the CPU, so a rendered buffer reads
// back as its clear colour; collisions, picks, animation and meshes need no pixels and work as
// with any backend.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/scene/SceneDriver.h"

namespace vexil::graphics::scene {

class NullRenderer final : public RenderBackend {
public:
    struct Clear {
        Viewport viewport;
        bool color;
        uint32_t rgb;
        bool depth;
    };

    // `record`: also keep every clear, draw state, triangle count and drawn area, in order.
    explicit NullRenderer(bool record = false) : record_(record) {}

    void beginScene(Canvas& target) override;
    void clear(const Viewport& viewport, bool color, uint32_t rgb, bool depth) override;
    void draw(const DeviceState& state, VertexBuffer& buffer, int firstVertex, int vertexCount, int firstTriangle,
              int triangleCount) override;
    void endScene(Canvas& target, const Viewport& drawn) override;

    int scenes = 0, ends = 0;
    int64_t drawCalls = 0, triangleCount = 0;
    std::vector<Clear> clears;
    std::vector<DeviceState> draws;
    std::vector<int> triangles;
    std::vector<Viewport> ended;

private:
    bool record_;
    Canvas* target_ = nullptr;
};

}  // namespace vexil::graphics::scene
