// The scene driver's OpenGL backend: draws with GLSL programs generated from the device state
// and cached per shader key, into a framebuffer whose colour is the target canvas's texture at
// the sync point (gl/CanvasTexture): 2D drawn before the render goes up first, and the render
// comes back into the canvas only when the CPU next needs it. Vertex buffers and texture frames
// get GL copies, uploaded again only after they changed (a buffer's changed tail alone when its
// size stayed). Draws set only the GL state, bindings and uniforms that differ from the last
// draw; projection, fog and lights live in one uniform buffer shared by every program.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/gl/Objects.h"
#include "graphics/gl/Program.h"
#include "graphics/gl/scene/FrameBlock.h"
#include "graphics/scene/SceneDriver.h"
#include "graphics/scene/ShaderKey.h"

namespace vexil::graphics::gl {
class CanvasTexture;
class Context;
}  // namespace vexil::graphics::gl

namespace vexil::graphics::scene {

class BufferArena;
struct GlBufferCopy;
struct GlTextureCopy;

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
    void prepareTexture(texture::TextureFrame& frame, bool clampU, bool clampV) override;

    // Programs made so far (one per shader key drawn with).
    size_t programCount() const { return programs_.size(); }

    struct Copy;

private:
    struct ProgramEntry;
    // The fixed GL state last set by a draw in this scene.
    struct AppliedState {
        Viewport viewport;
        bool depthTest, depthWrite, blend;
        BlendFactor source, destination;
        CullMode cull;
        bool wireframe, dither;
    };
    GlRenderer(gl::Context& context, int width, int height);
    bool makeTarget();
    ProgramEntry* program(const ShaderKey& key);
    void forgetBindings();
    // After a copy's GL objects went: their names may come back for new objects.
    void forgetDeletedNames();
    void useProgram(GLuint name);
    void bindVertexArray(GLuint name);
    void bindTexture(int unit, GLuint name);
    void applyState(const DeviceState& state);
    void setFrameBlock(const DeviceState& state);
    void setUniforms(ProgramEntry& entry, const DeviceState& state);
    void bindTextures(const DeviceState& state, const ShaderKey& key);
    GlTextureCopy& textureCopy(texture::TextureFrame& frame);
    // Uploads the frame and its mipmaps into its copy (bound to the active unit) when the
    // copy is older than the frame's canvas.
    void upload(GlTextureCopy& copy, texture::TextureFrame& frame, bool clampU, bool clampV);
    void prepareBuffer(VertexBuffer& buffer);
    // A place in an arena for a small vertex buffer's copy (a new arena when none has room).
    bool placeInArena(GlBufferCopy& copy, size_t vertexCount, size_t indexCount);
    void sizeDepth(int width, int height);
    void glViewportOf(const Viewport& viewport);
    // The framebuffer row of a canvas row range's first row.
    int rowOf(int top, int height) const;
    // Straight into the window: the canvas's pixels go there before anything draws over part.
    void bringCanvasToWindow();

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
    std::vector<std::unique_ptr<BufferArena>> arenas_;

    gl::CanvasTexture* target_ = nullptr;  // the texture rendered into, between begin and end
    // A scene drawn straight into the window's back buffer (gl/WindowFrame), and whether that
    // lacks the canvas's current pixels still.
    bool toWindow_ = false, windowLacksCanvas_ = false;
    Canvas* windowTarget_ = nullptr;
    int targetHeight_ = 0;

    // What the context holds now, within a scene.
    std::optional<AppliedState> applied_;
    GLuint boundProgram_ = 0, boundVertexArray_ = 0;
    std::array<GLuint, kMaxStages> boundTextures_{};
    int activeUnit_ = 0;
    gl::Buffer frameBuffer_ = gl::Buffer::make();
    FrameInputs frameInputs_;
    // The last world and view matrices and what was made of them.
    Matrix4 worldOf_, viewOf_, worldView_;
    std::array<float, 9> normals_{};
    bool worldViewKnown_ = false;
};

}  // namespace vexil::graphics::scene
