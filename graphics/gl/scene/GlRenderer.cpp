#include "graphics/gl/scene/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/Gl.h"
#include "graphics/scene/MatrixMath.h"

namespace vexil::graphics::scene {
namespace {

// Attribute locations the generated shaders declare.
constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kTex0 = 3, kTex1 = 4;

// The largest texture side the runtime makes, whatever the device allows.
constexpr int kTextureSideLimit = 4096;

}  // namespace

// A renderer's GL objects for a frame or a vertex buffer. They may outlive the renderer (a
// surface kept after the scene went): the renderer then deletes their GL objects first.
struct GlRenderer::Copy : texture::RendererCopy {
    explicit Copy(GlRenderer& owner) : owner(&owner) { owner.copies_.insert(this); }
    ~Copy() override {
        if (owner) owner->copies_.erase(this);
    }
    virtual void releaseGl() = 0;
    GlRenderer* owner;
};

namespace {

struct GlTextureCopy final : GlRenderer::Copy {
    using Copy::Copy;
    void releaseGl() override { texture.reset(); }
    gl::Texture texture = gl::Texture::make();
    uint32_t uploadedAt = 0;
    bool uploaded = false;
};

struct GlBufferCopy final : GlRenderer::Copy {
    using Copy::Copy;
    void releaseGl() override {
        vertexArray.reset();
        vertices.reset();
        indices.reset();
        version = 0;
    }
    gl::VertexArray vertexArray = gl::VertexArray::make();
    gl::Buffer vertices = gl::Buffer::make();
    gl::Buffer indices = gl::Buffer::make();
    uint64_t version = 0;
    int maxIndex = -1;
    int uploads = 0;
};

GLenum blendFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
        case BlendFactor::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestinationColor: return GL_DST_COLOR;
    }
    return GL_ONE;
}

void enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// Rows of ARGB pixels in BGRA byte order, opaque where the format has no alpha.
void toBgra(const PixelFormat& format, const uint8_t* source, int pitch, int width, int height,
            std::vector<uint32_t>& out) {
    out.resize(size_t(width) * size_t(height));
    uint32_t* to = out.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x, from += format.bytesPerPixel()) *to++ = format.readPixel(from);
    }
}

Rect rectOf(const Viewport& v) { return {v.x, v.y, v.x + std::max(v.width, 0), v.y + std::max(v.height, 0)}; }

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

struct GlRenderer::ProgramEntry {
    gl::Program program;
    GLint worldView, projection, normalMatrix;
    GLint materialDiffuse, materialAmbient, materialSpecular, materialEmissive, power, ambient;
    GLint lightPosition, lightDirection, lightDiffuse, lightSpecular, lightAttenuation, lightCone;
    GLint texMatrix, fogColor, fogRange, alphaReference;
};

std::unique_ptr<GlRenderer> GlRenderer::create(gl::Context& context, int width, int height) {
    if (!context.makeCurrent() || context.version() < 32) return nullptr;
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(context, width, height));
    const bool ready = renderer->makeTarget() && renderer->program(ShaderKey{}) != nullptr;
    context.restoreBaseline();
    return ready ? std::move(renderer) : nullptr;
}

GlRenderer::GlRenderer(gl::Context& context, int width, int height)
    : context_(context), width_(width), height_(height) {
    GLint units = 0, side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    caps_.maxStages = std::clamp<int>(units, 1, kMaxStages);
    caps_.canWBuffer = false;
    caps_.depthBits = 24;
    maxTextureSize_ = std::clamp<int>(side, 64, kTextureSideLimit);
    baseVertex_ = context.version() >= 32;
}

GlRenderer::~GlRenderer() {
    context_.makeCurrent();
    for (Copy* copy : copies_) {
        copy->releaseGl();
        copy->owner = nullptr;
    }
    programs_.clear();
}

bool GlRenderer::makeTarget() {
    // Completeness is checked with a colour texture of the target's size, which the canvas's
    // own texture replaces at each render.
    gl::Texture probe = gl::Texture::make();
    glBindTexture(GL_TEXTURE_2D, probe.name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    framebuffer_ = gl::Framebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe.name(), 0);
    sizeDepth(width_, height_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlRenderer::sizeDepth(int width, int height) {
    depth_ = gl::Renderbuffer::make();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.name());
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    depthWidth_ = width;
    depthHeight_ = height;
}

GlRenderer::ProgramEntry* GlRenderer::program(const ShaderKey& key) {
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second.get();
    std::string log;
    gl::Program program = gl::Program::build(vertexShaderSource(key), fragmentShaderSource(key), log);
    if (!program) return nullptr;
    auto entry = std::make_unique<ProgramEntry>();
    const auto at = [&](const char* name) { return program.uniform(name); };
    entry->worldView = at("uWorldView");
    entry->projection = at("uProjection");
    entry->normalMatrix = at("uNormalMatrix");
    entry->materialDiffuse = at("uMaterialDiffuse");
    entry->materialAmbient = at("uMaterialAmbient");
    entry->materialSpecular = at("uMaterialSpecular");
    entry->materialEmissive = at("uMaterialEmissive");
    entry->power = at("uPower");
    entry->ambient = at("uAmbient");
    entry->lightPosition = at("uLightPosition");
    entry->lightDirection = at("uLightDirection");
    entry->lightDiffuse = at("uLightDiffuse");
    entry->lightSpecular = at("uLightSpecular");
    entry->lightAttenuation = at("uLightAttenuation");
    entry->lightCone = at("uLightCone");
    entry->texMatrix = at("uTexMatrix");
    entry->fogColor = at("uFogColor");
    entry->fogRange = at("uFogRange");
    entry->alphaReference = at("uAlphaReference");
    entry->program = std::move(program);
    glUseProgram(entry->program.name());
    for (int i = 0; i < key.stageCount(); ++i) {
        const std::string sampler = "uTexture" + std::to_string(i);
        glUniform1i(entry->program.uniform(sampler.c_str()), i);
    }
    return programs_.emplace(key, std::move(entry)).first->second.get();
}

void GlRenderer::beginScene(Canvas& target) {
    context_.makeCurrent();
    // The canvas's texture at the sync point: 2D drawn since the last render goes up first.
    gl::CanvasTexture& color = gl::CanvasTexture::upToDate(target);
    glBindTexture(GL_TEXTURE_2D, 0);
    target_ = &color;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.name(), 0);
    if (color.width() != depthWidth_ || color.height() != depthHeight_) sizeDepth(color.width(), color.height());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // the canvas's own alpha bits stay
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);     // flat shading takes each triangle's first vertex
    drawn_ = {};
}

void GlRenderer::glViewportOf(const Viewport& viewport) {
    // Rows run top-down in the framebuffer as in the canvas (the shaders turn y over).
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GlRenderer::clear(const Viewport& viewport, bool color, uint32_t rgb, bool depth) {
    const Rect area = intersect(Rect{0, 0, depthWidth_, depthHeight_}, rectOf(viewport));
    if (area.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.left, area.top, area.width(), area.height());
    GLbitfield mask = 0;
    if (color) {
        glClearColor(float((rgb >> 16) & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float(rgb & 0xFF) / 255, 1);
        mask |= GL_COLOR_BUFFER_BIT;
        drawn_ = unite(drawn_, area);
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::applyState(const DeviceState& state) {
    glViewportOf(state.viewport);
    enable(GL_DEPTH_TEST, state.depthTest);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    enable(GL_BLEND, state.alphaBlend);
    if (state.alphaBlend) glBlendFunc(blendFactor(state.sourceBlend), blendFactor(state.destinationBlend));
    enable(GL_CULL_FACE, state.cull != CullMode::None);
    // Turned over, the device's clockwise triangles are GL's counter-clockwise (front) ones.
    if (state.cull != CullMode::None) glCullFace(state.cull == CullMode::CounterClockwise ? GL_BACK : GL_FRONT);
    glPolygonMode(GL_FRONT_AND_BACK, state.wireframe ? GL_LINE : GL_FILL);
    enable(GL_DITHER, state.dither);
}

void GlRenderer::setUniforms(const ProgramEntry& e, const DeviceState& state, const ShaderKey& key) {
    const Matrix4 worldView = multiply(state.world, state.view);
    glUniformMatrix4fv(e.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    glUniformMatrix4fv(e.projection, 1, GL_FALSE, &state.projection.m[0][0]);
    const auto normals = normalMatrix(worldView);
    glUniformMatrix3fv(e.normalMatrix, 1, GL_FALSE, normals.data());
    const Material& m = state.material;
    glUniform4f(e.materialDiffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
    glUniform3f(e.materialAmbient, m.ambient.r, m.ambient.g, m.ambient.b);
    glUniform3f(e.materialSpecular, m.specular.r, m.specular.g, m.specular.b);
    glUniform3f(e.materialEmissive, m.emissive.r, m.emissive.g, m.emissive.b);
    glUniform1f(e.power, m.power);
    glUniform3f(e.ambient, float((state.ambient >> 16) & 0xFF) / 255, float((state.ambient >> 8) & 0xFF) / 255,
                float(state.ambient & 0xFF) / 255);
    if (key.lighting()) {
        float position[kMaxLights][3] = {}, direction[kMaxLights][3] = {}, diffuse[kMaxLights][3] = {},
              specular[kMaxLights][3] = {}, attenuation[kMaxLights][4] = {}, cone[kMaxLights][3] = {};
        for (int i = 0; i < kMaxLights; ++i) {
            if (!key.lightType(i)) continue;
            const LightDescription& light = state.lights[size_t(i)];
            const auto p = transformPoint(state.view, light.position);
            auto d = transformDirection(state.view, light.direction);
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (length > 0)
                for (float& c : d) c /= length;
            std::copy(p.begin(), p.end(), position[i]);
            std::copy(d.begin(), d.end(), direction[i]);
            const float dc[3] = {light.diffuse.r, light.diffuse.g, light.diffuse.b};
            const float sc[3] = {light.specular.r, light.specular.g, light.specular.b};
            std::copy(std::begin(dc), std::end(dc), diffuse[i]);
            std::copy(std::begin(sc), std::end(sc), specular[i]);
            const float a[4] = {light.attenuation0, light.attenuation1, light.attenuation2, light.range};
            std::copy(std::begin(a), std::end(a), attenuation[i]);
            cone[i][0] = std::cos(light.inner / 2);
            cone[i][1] = std::cos(light.outer / 2);
            cone[i][2] = light.falloff;
        }
        glUniform3fv(e.lightPosition, kMaxLights, &position[0][0]);
        glUniform3fv(e.lightDirection, kMaxLights, &direction[0][0]);
        glUniform3fv(e.lightDiffuse, kMaxLights, &diffuse[0][0]);
        glUniform3fv(e.lightSpecular, kMaxLights, &specular[0][0]);
        glUniform4fv(e.lightAttenuation, kMaxLights, &attenuation[0][0]);
        glUniform3fv(e.lightCone, kMaxLights, &cone[0][0]);
    }
    float matrices[kMaxStages][9] = {};
    for (int i = 0; i < key.stageCount(); ++i) {
        const texture::TextureMatrix& t = state.stages[size_t(i)].matrix;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) matrices[i][row * 3 + column] = t.m[row][column];
    }
    glUniformMatrix3fv(e.texMatrix, kMaxStages, GL_FALSE, &matrices[0][0]);
    glUniform3f(e.fogColor, state.fogColor.r, state.fogColor.g, state.fogColor.b);
    glUniform2f(e.fogRange, state.fogStart, state.fogEnd);
    glUniform1f(e.alphaReference, float(state.alphaReference));
}

void GlRenderer::bindTextures(const DeviceState& state, const ShaderKey& key) {
    for (int i = 0; i < key.stageCount(); ++i) {
        const Stage& stage = state.stages[size_t(i)];
        texture::TextureFrame& frame = *stage.frame;
        auto* copy = static_cast<GlTextureCopy*>(frame.rendererCopy());
        if (!copy || copy->owner != this) {
            auto made = std::make_unique<GlTextureCopy>(*this);
            copy = made.get();
            frame.setRendererCopy(std::move(made));
        }
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, copy->texture.name());
        const Canvas& canvas = frame.canvas();
        if (!copy->uploaded || copy->uploadedAt != canvas.changeCount()) {
            const auto& levels = frame.mipmaps().levels();
            const bool mipmapped = frame.mipmapped();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            toBgra(canvas.format(), canvas.pixels(), canvas.pitch(), canvas.width(), canvas.height(), staging_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, canvas.width(), canvas.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         staging_.data());
            int level = 0;
            if (mipmapped) {
                for (const texture::MipLevel& mip : levels) {
                    toBgra(canvas.format(), mip.pixels.data(), mip.pitch, mip.width, mip.height, staging_);
                    glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.width, mip.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                                 staging_.data());
                }
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, stage.clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, stage.clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            copy->uploaded = true;
            copy->uploadedAt = canvas.changeCount();
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::prepareBuffer(VertexBuffer& buffer) {
    auto* copy = static_cast<GlBufferCopy*>(buffer.rendererCopy());
    if (!copy || copy->owner != this) {
        auto made = std::make_unique<GlBufferCopy>(*this);
        copy = made.get();
        buffer.setRendererCopy(std::move(made));
        glBindVertexArray(copy->vertexArray.name());
        glBindBuffer(GL_ARRAY_BUFFER, copy->vertices.name());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy->indices.name());
        constexpr GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(kTex0);
        glVertexAttribPointer(kTex0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
        glEnableVertexAttribArray(kTex1);
        glVertexAttribPointer(kTex1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(36));
    } else {
        glBindVertexArray(copy->vertexArray.name());
    }
    if (copy->version == buffer.version()) return;
    // Buffers filled more than once are streamed.
    const GLenum usage = copy->uploads++ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, copy->vertices.name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer.vertexCount() * sizeof(Vertex)), buffer.vertices().data(), usage);
    const auto& indices = buffer.indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), usage);
    copy->maxIndex = indices.empty() ? -1 : *std::max_element(indices.begin(), indices.end());
    copy->version = buffer.version();
}

void GlRenderer::draw(const DeviceState& state, VertexBuffer& buffer, int firstVertex, int, int firstTriangle,
                      int triangleCount) {
    const ShaderKey key = shaderKeyOf(state);
    ProgramEntry* entry = program(key);
    if (!entry || triangleCount <= 0 || firstTriangle < 0 || firstVertex < 0) return;
    prepareBuffer(buffer);
    const auto* copy = static_cast<const GlBufferCopy*>(buffer.rendererCopy());
    // Indices that would reach past the vertices draw nothing rather than read past the buffer.
    if (int64_t(firstTriangle) + triangleCount > int64_t(buffer.triangleCount()) ||
        int64_t(firstVertex) + copy->maxIndex >= int64_t(buffer.vertexCount())) {
        glBindVertexArray(0);
        return;
    }
    glUseProgram(entry->program.name());
    applyState(state);
    setUniforms(*entry, state, key);
    bindTextures(state, key);
    glDrawElementsBaseVertex(GL_TRIANGLES, triangleCount * 3, GL_UNSIGNED_SHORT,
                             reinterpret_cast<void*>(size_t(firstTriangle) * 3 * sizeof(uint16_t)), firstVertex);
    glBindVertexArray(0);
    drawn_ = unite(drawn_, intersect(Rect{0, 0, depthWidth_, depthHeight_}, rectOf(state.viewport)));
}

void GlRenderer::endScene(Canvas& target, const Viewport&) {
    if (target_ && !drawn_.empty()) {
        // The canvas takes these pixels only when the CPU next needs them; the count moves so
        // the display knows there is something new to show.
        target_->drawnOnGpu();
        target.changed(drawn_);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    target_ = nullptr;
    for (int i = 0; i < caps_.maxStages; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    context_.restoreBaseline();
}

}  // namespace vexil::graphics::scene
