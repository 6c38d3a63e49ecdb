// The scene driver's OpenGL backend: draws into an offscreen framebuffer the size of the back
// buffer, with GLSL programs generated from the device state and cached per shader key. Vertex
// buffers and texture frames get GL copies, uploaded again only after they changed. The back
// buffer canvas stays the truth for 2D: the framebuffer takes the canvas's pixels before a
// render when the canvas changed since they last agreed, and the rendered area goes back into
// the canvas when the scene ends.
#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/gl/Objects.h"
#include "graphics/gl/Program.h"
#include "graphics/scene/SceneDriver.h"
#include "graphics/scene/ShaderKey.h"

namespace vexil::graphics::gl {
class Context;
}

namespace vexil::graphics::scene {

class GlRenderer final : public RenderBackend {
public:
    // Null when the context can't hold the framebuffer or compile the shaders.
    static std::unique_ptr<GlRenderer> create(gl::Context& context, int width, int height);
    ~GlRenderer() override;

    DeviceCaps caps() const { return caps_; }
    int maxTextureSize() const { return maxTextureSize_; }

    void beginScene(Canvas& target) override;
    void clear(const Viewport& viewport, bool color, uint32_t rgb, bool depth) override;
    void draw(const DeviceState& state, VertexBuffer& buffer, int firstVertex, int vertexCount, int firstTriangle,
              int triangleCount) override;
    void endScene(Canvas& target, const Viewport& drawn) override;

    // Programs made so far (one per shader key drawn with).
    size_t programCount() const { return programs_.size(); }

    struct Copy;

private:
    struct ProgramEntry;
    GlRenderer(gl::Context& context, int width, int height);
    bool makeTarget();
    ProgramEntry* program(const ShaderKey& key);
    void applyState(const DeviceState& state);
    void setUniforms(const ProgramEntry& entry, const DeviceState& state, const ShaderKey& key);
    void bindTextures(const DeviceState& state, const ShaderKey& key);
    void prepareBuffer(VertexBuffer& buffer);
    void upload(const Canvas& canvas, const Rect& area);
    void readBack(Canvas& canvas, const Rect& area);
    void glViewportOf(const Viewport& viewport);

    gl::Context& context_;
    int width_, height_;
    DeviceCaps caps_;
    int maxTextureSize_ = 1024;
    bool baseVertex_ = false;
    gl::Texture color_;
    gl::Renderbuffer depth_;
    gl::Framebuffer framebuffer_;
    std::unordered_map<ShaderKey, std::unique_ptr<ProgramEntry>, ShaderKeyHash> programs_;
    std::vector<uint32_t> staging_;
    std::unordered_set<Copy*> copies_;

    // The canvas's change count when it last agreed with the framebuffer (0: never).
    const Canvas* syncedCanvas_ = nullptr;
    uint32_t syncedAt_ = 0;
    Rect drawn_;  // area the scene touched
};

}  // namespace vexil::graphics::scene
