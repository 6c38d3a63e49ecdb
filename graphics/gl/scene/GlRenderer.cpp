/*
 * Draws a scene's triangles into the GL texture of a canvas. After create, a frame runs
 * beginScene, then clear and draw calls, then endScene, which reports the drawn area to the
 * canvas's texture. draw makes a shader key of the state, finds or builds that program, brings the
 * GL copies of the vertex buffer and textures up to date and issues one indexed call. The copies
 * hang on the buffers and frames, while members mirror what GL has bound and set so unchanged
 * values are not sent again; code that changes GL past the mirror must update or forget it.
 */
#include "graphics/gl/scene/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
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

// The uniform buffer binding of the frame block.
constexpr GLuint kFrameBinding = 0;

}  // namespace

// A renderer's GL objects for a frame or a vertex buffer. They may outlive the renderer (a
// surface kept after the scene went): the renderer then deletes their GL objects first.
struct GlRenderer::Copy : texture::RendererCopy {
    explicit Copy(GlRenderer& owner) : owner(&owner) { owner.copies_.insert(this); }
    // The members of a derived copy are destroyed before this runs, so their GL names are already
    // free for reuse. The owner must therefore drop its cached names: were texture 7 deleted and a
    // new one also named 7, bindTexture would find 7 in its cache and skip the bind. A null owner
    // means the renderer went first and there is no set left to leave.
    ~Copy() override {
        if (!owner) return;
        owner->copies_.erase(this);
        owner->forgetDeletedNames();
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
    // Kept apart from uploadedAt so that a change count of 0 isn't mistaken for an upload already
    // made.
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
    // The buffer's version at the last upload; 0 stands for none yet and rules out a partial
    // upload.
    uint64_t version = 0;
    size_t vertexCount = 0, indexCount = 0;  // as last uploaded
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
    // The rows are packed without padding, whatever the source's pitch. A pixel 0xAARRGGBB lies in
    // memory as B, G, R, A on a little-endian machine, which is what GL_BGRA with GL_UNSIGNED_BYTE
    // reads.
    out.resize(size_t(width) * size_t(height));
    uint32_t* to = out.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x, from += format.bytesPerPixel()) *to++ = format.readPixel(from);
    }
}

}  // namespace

// A program with its uniform locations and the values they hold, so a draw sets only those
// that differ from what the program last drew with.
struct GlRenderer::ProgramEntry {
    gl::Program program;
    GLint worldView, normalMatrix;
    GLint materialDiffuse, materialAmbient, materialSpecular, materialEmissive, power, ambient;
    GLint texMatrix, alphaReference;
    int stageCount = 0;

    template <size_t N>
    struct Held {
        std::array<float, N> values;
        // NaN differs bitwise from ordinary numbers, so the first take of a value reports a change
        // and the uniform is set at least once.
        Held() { values.fill(std::numeric_limits<float>::quiet_NaN()); }
        // True (and the new values kept) when they differ from those held.
        bool take(const float* from) {
            if (std::memcmp(values.data(), from, sizeof values) == 0) return false;
            std::memcpy(values.data(), from, sizeof values);
            return true;
        }
    };
    // GL stores uniforms in the program object, so these stay true while other programs are in use
    // and from scene to scene; forgetBindings has no need to clear them.
    Held<16> heldWorldView;
    Held<9> heldNormalMatrix;
    Held<4> heldDiffuse;
    Held<3> heldAmbient, heldSpecular, heldEmissive, heldSceneAmbient;
    Held<1> heldPower;
    Held<9 * kMaxStages> heldTexMatrices;
    Held<1> heldAlphaReference;
};

std::unique_ptr<GlRenderer> GlRenderer::create(gl::Context& context, int width, int height) {
    if (!context.makeCurrent() || context.version() < 32) return nullptr;
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(context, width, height));
    // The program of a default key is built as a trial, so a context whose compiler refuses it is
    // turned down here rather than at the first draw. The baseline is restored on failure too.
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
    // Deleting GL names works on the current context, so this comes first. Clearing each owner
    // keeps copies that outlive the renderer from reaching into its destroyed set later.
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
    // Detached before the probe is deleted at the end of this function; the framebuffer then has
    // depth alone until beginScene attaches a canvas's texture.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Attaches to whichever framebuffer is bound, so both callers bind framebuffer_ first. New storage
// has undefined contents, hence the clear to 1.0, the far end of the depth range. The recorded
// size bounds the areas in clear and endScene and tells beginScene when to size again.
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

// Looks the key up first and builds on a miss. A failed build leaves nothing in the map and
// returns null, on which draw gives up; a later draw with that key tries again.
GlRenderer::ProgramEntry* GlRenderer::program(const ShaderKey& key) {
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second.get();
    std::string log;
    gl::Program program = gl::Program::build(vertexShaderSource(key), fragmentShaderSource(key), log);
    if (!program) return nullptr;
    auto entry = std::make_unique<ProgramEntry>();
    // A uniform that the linked program doesn't use gets location -1, and GL ignores a glUniform
    // call on -1, so setUniforms needs no check for each.
    const auto at = [&](const char* name) { return program.uniform(name); };
    entry->worldView = at("uWorldView");
    entry->normalMatrix = at("uNormalMatrix");
    entry->materialDiffuse = at("uMaterialDiffuse");
    entry->materialAmbient = at("uMaterialAmbient");
    entry->materialSpecular = at("uMaterialSpecular");
    entry->materialEmissive = at("uMaterialEmissive");
    entry->power = at("uPower");
    entry->ambient = at("uAmbient");
    entry->texMatrix = at("uTexMatrix");
    entry->alphaReference = at("uAlphaReference");
    entry->stageCount = key.stageCount();
    const GLuint frame = glGetUniformBlockIndex(program.name(), "Frame");
    // Programs with the block read it from one binding point, so beginScene binds the buffer once
    // and a program switch needs no rebinding.
    if (frame != GL_INVALID_INDEX) glUniformBlockBinding(program.name(), frame, kFrameBinding);
    entry->program = std::move(program);
    // glUniform1i acts on the program in use. Sampler i is tied to texture unit i once for good,
    // matching the unit bindTextures gives stage i.
    useProgram(entry->program.name());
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
    // Sizing needs the framebuffer bound, as it is by now. A canvas of the same size as the last
    // keeps the depth buffer and its contents until a clear.
    if (color.width() != depthWidth_ || color.height() != depthHeight_) sizeDepth(color.width(), color.height());
    // A canvas with alpha keeps its own alpha bits. Without, the texture's alpha is never read
    // (no blend factor takes the destination's alpha, the readback drops it), and writing all four
    // channels spares llvmpipe reading every pixel back to merge it.
    const bool keepAlpha = target.format().alpha().mask != 0;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, keepAlpha ? GL_FALSE : GL_TRUE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes each triangle's first vertex
    // Other GL code may have run since the last scene, so neither the mirrored bindings nor the
    // frame block are taken as current; the first draw sets what it needs again.
    forgetBindings();
    frameInputs_.forget();
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameBuffer_.name());
}

void GlRenderer::forgetBindings() {
    // An empty applied_ makes applyState send every setting. Zero is never the name of a real
    // object, so the next bind of each kind goes through; the active unit is the one value made
    // true with a GL call instead.
    applied_.reset();
    boundProgram_ = boundVertexArray_ = 0;
    boundTextures_.fill(0);
    activeUnit_ = 0;
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::forgetDeletedNames() {
    boundVertexArray_ = 0;
    boundTextures_.fill(0);
}

void GlRenderer::useProgram(GLuint name) {
    if (boundProgram_ == name) return;
    glUseProgram(name);
    boundProgram_ = name;
}

void GlRenderer::bindVertexArray(GLuint name) {
    if (boundVertexArray_ == name) return;
    glBindVertexArray(name);
    boundVertexArray_ = name;
}

void GlRenderer::bindTexture(int unit, GLuint name) {
    if (boundTextures_[size_t(unit)] == name) return;
    if (activeUnit_ != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        activeUnit_ = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    boundTextures_[size_t(unit)] = name;
}

void GlRenderer::glViewportOf(const Viewport& viewport) {
    // Rows run top-down in the framebuffer as in the canvas (the shaders turn y over). GL
    // refuses a negative size and would keep the viewport before.
    glViewport(viewport.x, viewport.y, std::max(viewport.width, 0), std::max(viewport.height, 0));
}

void GlRenderer::clear(const Viewport& viewport, bool color, uint32_t rgb, bool depth) {
    const Rect area = viewportArea(viewport, Rect{0, 0, depthWidth_, depthHeight_});
    if (area.empty()) return;
    // glClear ignores the viewport but obeys the scissor box, so the area is set as the box and
    // the test switched off again for the draws that follow.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.left, area.top, area.width(), area.height());
    GLbitfield mask = 0;
    if (color) {
        // The colour is 0xRRGGBB: 0xFF8000 gives 1.0, 128 / 255 or about 0.5, and 0.
        glClearColor(float((rgb >> 16) & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float(rgb & 0xFF) / 255, 1);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // A depth clear writes nothing while the depth mask is off. The mirror is updated as well,
        // or applyState would take a mask that was off for still off and leave it on for a draw
        // that must not write depth.
        glDepthMask(GL_TRUE);
        if (applied_) applied_->depthWrite = true;
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::applyState(const DeviceState& state) {
    const AppliedState next{state.viewport,   state.depthTest,   state.depthWrite,
                            state.alphaBlend, state.sourceBlend, state.destinationBlend,
                            state.cull,       state.wireframe,   state.dither};
    const AppliedState* last = applied_ ? &*applied_ : nullptr;
    if (!last || last->viewport != next.viewport) glViewportOf(next.viewport);
    if (!last) glDepthFunc(GL_LEQUAL);
    if (!last || last->depthTest != next.depthTest) enable(GL_DEPTH_TEST, next.depthTest);
    if (!last || last->depthWrite != next.depthWrite) glDepthMask(next.depthWrite ? GL_TRUE : GL_FALSE);
    if (!last || last->blend != next.blend) enable(GL_BLEND, next.blend);
    // While blending is off the factors aren't sent, though the mirror records them. That is why
    // turning it on again sends them even when the mirror shows the same pair.
    if (next.blend && (!last || !last->blend || last->source != next.source || last->destination != next.destination))
        glBlendFunc(blendFactor(next.source), blendFactor(next.destination));
    if (!last || last->cull != next.cull) {
        enable(GL_CULL_FACE, next.cull != CullMode::None);
        // Turned over, the device's clockwise triangles are GL's counter-clockwise (front) ones.
        if (next.cull != CullMode::None) glCullFace(next.cull == CullMode::CounterClockwise ? GL_BACK : GL_FRONT);
    }
    if (!last || last->wireframe != next.wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, next.wireframe ? GL_LINE : GL_FILL);
    if (!last || last->dither != next.dither) enable(GL_DITHER, next.dither);
    applied_ = next;
}

void GlRenderer::setFrameBlock(const DeviceState& state) {
    if (!frameInputs_.update(state)) return;
    const FrameBlock block = frameInputs_.block();
    // A fresh store each time: the draws queued with the old values keep theirs.
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_.name());
    glBufferData(GL_UNIFORM_BUFFER, sizeof block, &block, GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void GlRenderer::setUniforms(ProgramEntry& e, const DeviceState& state) {
    // The product and its normal matrix are cached for the renderer, not for a program, so
    // consecutive draws of one object with different programs share them. worldViewKnown_ forces
    // the first computation, when the stored matrices don't come from any state yet.
    if (!(state.world == worldOf_) || !(state.view == viewOf_) || !worldViewKnown_) {
        worldOf_ = state.world;
        viewOf_ = state.view;
        worldView_ = multiply(state.world, state.view);
        normals_ = normalMatrix(worldView_);
        worldViewKnown_ = true;
    }
    // GL_FALSE hands the floats over as stored, so GL reads each row of the matrix as a column.
    if (e.heldWorldView.take(&worldView_.m[0][0])) glUniformMatrix4fv(e.worldView, 1, GL_FALSE, &worldView_.m[0][0]);
    if (e.heldNormalMatrix.take(normals_.data())) glUniformMatrix3fv(e.normalMatrix, 1, GL_FALSE, normals_.data());
    // Each on its own: most draws change the diffuse colour alone.
    const Material& m = state.material;
    const float diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
    if (e.heldDiffuse.take(diffuse)) glUniform4fv(e.materialDiffuse, 1, diffuse);
    const float ambient[3] = {m.ambient.r, m.ambient.g, m.ambient.b};
    if (e.heldAmbient.take(ambient)) glUniform3fv(e.materialAmbient, 1, ambient);
    const float specular[3] = {m.specular.r, m.specular.g, m.specular.b};
    if (e.heldSpecular.take(specular)) glUniform3fv(e.materialSpecular, 1, specular);
    const float emissive[3] = {m.emissive.r, m.emissive.g, m.emissive.b};
    if (e.heldEmissive.take(emissive)) glUniform3fv(e.materialEmissive, 1, emissive);
    if (e.heldPower.take(&m.power)) glUniform1f(e.power, m.power);
    const float scene[3] = {float((state.ambient >> 16) & 0xFF) / 255, float((state.ambient >> 8) & 0xFF) / 255,
                            float(state.ambient & 0xFF) / 255};
    if (e.heldSceneAmbient.take(scene)) glUniform3fv(e.ambient, 1, scene);
    if (e.stageCount > 0) {
        // Stages past stageCount stay zero, so take compares the whole array without seeing
        // leftovers. Flattened row by row, stage 1, row 2, column 0 becomes float 9 + 6 = 15.
        float matrices[kMaxStages][9] = {};
        for (int i = 0; i < e.stageCount; ++i) {
            const texture::TextureMatrix& t = state.stages[size_t(i)].matrix;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) matrices[i][row * 3 + column] = t.m[row][column];
        }
        if (e.heldTexMatrices.take(&matrices[0][0]))
            glUniformMatrix3fv(e.texMatrix, e.stageCount, GL_FALSE, &matrices[0][0]);
    }
    const float reference = float(state.alphaReference);
    if (e.heldAlphaReference.take(&reference)) glUniform1f(e.alphaReference, reference);
}

void GlRenderer::bindTextures(const DeviceState& state, const ShaderKey& key) {
    for (int i = 0; i < key.stageCount(); ++i) {
        const Stage& stage = state.stages[size_t(i)];
        texture::TextureFrame& frame = *stage.frame;
        auto* copy = static_cast<GlTextureCopy*>(frame.rendererCopy());
        // A copy made by another renderer is replaced, since its texture belongs to that one. The
        // new copy is handed to the frame, and the raw pointer stays good because the object
        // itself doesn't move.
        if (!copy || copy->owner != this) {
            auto made = std::make_unique<GlTextureCopy>(*this);
            copy = made.get();
            frame.setRendererCopy(std::move(made));
        }
        bindTexture(i, copy->texture.name());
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
            // The last level sent becomes the limit, since GL treats a mipmapped texture that
            // lacks a level up to its limit as incomplete. Three mip levels give 3; no mipmaps
            // give 0, the base alone.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, stage.clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, stage.clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            copy->uploaded = true;
            copy->uploadedAt = canvas.changeCount();
        }
    }
}

void GlRenderer::prepareBuffer(VertexBuffer& buffer) {
    auto* copy = static_cast<GlBufferCopy*>(buffer.rendererCopy());
    if (!copy || copy->owner != this) {
        auto made = std::make_unique<GlBufferCopy>(*this);
        copy = made.get();
        buffer.setRendererCopy(std::move(made));
        // The attribute pointers take the buffer bound to GL_ARRAY_BUFFER at the time of each
        // call, and the vertex array records them with the index buffer, so this setup runs once
        // for each copy.
        bindVertexArray(copy->vertexArray.name());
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
        bindVertexArray(copy->vertexArray.name());
    }
    if (copy->version == buffer.version()) return;
    const auto vertices = buffer.vertices();
    const auto& indices = buffer.indices();
    // The array buffer binding is not part of a vertex array, so it is bound again for the
    // uploads; the index buffer comes with the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, copy->vertices.name());
    if (copy->version != 0 && copy->vertexCount == vertices.size() && copy->indexCount == indices.size()) {
        // Same sizes: only the tails that moved since the last upload go up.
        const size_t firstVertex = buffer.firstDirtyVertex(), firstIndex = buffer.firstDirtyIndex();
        if (firstVertex < vertices.size())
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(firstVertex * sizeof(Vertex)),
                            GLsizeiptr((vertices.size() - firstVertex) * sizeof(Vertex)), &vertices[firstVertex]);
        if (firstIndex < indices.size()) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(firstIndex * sizeof(uint16_t)),
                            GLsizeiptr((indices.size() - firstIndex) * sizeof(uint16_t)), &indices[firstIndex]);
            // Taken over all indices, since the largest may lie before the tail that moved.
            copy->maxIndex = *std::max_element(indices.begin(), indices.end());
        }
    } else {
        // Buffers filled more than once are streamed.
        const GLenum usage = copy->uploads++ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), usage);
        copy->maxIndex = indices.empty() ? -1 : *std::max_element(indices.begin(), indices.end());
        copy->vertexCount = vertices.size();
        copy->indexCount = indices.size();
    }
    copy->version = buffer.version();
    buffer.uploaded();
}

void GlRenderer::draw(const DeviceState& state, VertexBuffer& buffer, int firstVertex, int, int firstTriangle,
                      int triangleCount) {
    const ShaderKey key = shaderKeyOf(state);
    ProgramEntry* entry = program(key);
    if (!entry || triangleCount <= 0 || firstTriangle < 0 || firstVertex < 0) return;
    // Runs before the range check because the check needs the maxIndex found here, and it leaves
    // the vertex array bound for the draw call.
    prepareBuffer(buffer);
    // The checks below add in 64 bits so the sums can't overflow. With 100 vertices and a highest
    // index of 35, firstVertex 64 reaches 99 and draws, while 65 reaches 100 and doesn't.
    const auto* copy = static_cast<const GlBufferCopy*>(buffer.rendererCopy());
    // Indices that would reach past the vertices draw nothing rather than read past the buffer.
    if (int64_t(firstTriangle) + triangleCount > int64_t(buffer.triangleCount()) ||
        int64_t(firstVertex) + copy->maxIndex >= int64_t(buffer.vertexCount()))
        return;
    useProgram(entry->program.name());
    applyState(state);
    setFrameBlock(state);
    setUniforms(*entry, state);
    bindTextures(state, key);
    // The base vertex is added to each index, so a mesh's 16-bit indices can start at 0 wherever
    // its vertices lie. Triangle 10 starts at byte 10 * 3 * 2 = 60 of the index buffer.
    glDrawElementsBaseVertex(GL_TRIANGLES, triangleCount * 3, GL_UNSIGNED_SHORT,
                             reinterpret_cast<void*>(size_t(firstTriangle) * 3 * sizeof(uint16_t)), firstVertex);
}

void GlRenderer::endScene(Canvas& target, const Viewport& drawn) {
    const Rect area = viewportArea(drawn, Rect{0, 0, depthWidth_, depthHeight_});
    if (target_ && !area.empty()) {
        // The canvas takes these pixels only when the CPU next needs them; the count moves so
        // the display knows there is something new to show.
        target_->drawnOnGpu(target, area);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    target_ = nullptr;
    // Unbinds each unit up to the stage limit, not only those the last draw used, so the zeros
    // that forgetBindings records at the next beginScene agree with this.
    for (int i = 0; i < caps_.maxStages; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, 0);
    // Back to GL's defaults for what beginScene changed: the last vertex as provoking vertex and
    // all four channels writable.
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    context_.restoreBaseline();
}

}  // namespace vexil::graphics::scene
