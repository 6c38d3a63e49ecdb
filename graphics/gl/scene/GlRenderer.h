// The scene driver's OpenGL backend: draws with GLSL programs generated from the device state
// and cached per shader key, into a framebuffer whose colour is the target canvas's texture at
// the sync point (gl/CanvasTexture): 2D drawn before the render goes up first, and the render
// comes back into the canvas only when the CPU next needs it. Vertex buffers and texture frames
// get GL copies, uploaded again only after they changed.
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
class CanvasTexture;
class Context;
}  // namespace vexil::graphics::gl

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
    void sizeDepth(int width, int height);
    void glViewportOf(const Viewport& viewport);

    gl::Context& context_;
    int width_, height_;
    DeviceCaps caps_;
    int maxTextureSize_ = 1024;
    bool baseVertex_ = false;
    gl::Renderbuffer depth_;
    int depthWidth_ = 0, depthHeight_ = 0;
    gl::Framebuffer framebuffer_;
    std::unordered_map<ShaderKey, std::unique_ptr<ProgramEntry>, ShaderKeyHash> programs_;
    std::vector<uint32_t> staging_;
    std::unordered_set<Copy*> copies_;

    gl::CanvasTexture* target_ = nullptr;  // the texture rendered into, between begin and end
    Rect drawn_;                           // area the scene touched
};

}  // namespace vexil::graphics::scene
