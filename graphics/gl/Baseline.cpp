// The baseline state of Gl.h: putting it back, and finding where the context departs from it.
#include <array>

#include "graphics/gl/Context.h"
#include "graphics/gl/Gl.h"

namespace vexil::graphics::gl {
namespace {

// Each row serves both directions: restoreDrawingState applies `on`, and baselineDepartures
// compares glIsEnabled with it and reports `text`. A row added here is therefore restored and
// checked at once.
struct Capability {
    GLenum name;
    const char* text;
    bool on;
    // Rows with this set are skipped where hasFixedFunction() is false, because a core profile
    // rejects those names with GL_INVALID_ENUM.
    bool fixedFunction;
};

// The clip planes are not marked fixed-function because GL_CLIP_PLANE0 to 5 share their values
// with GL_CLIP_DISTANCE0 to 5, which a core profile has too.
constexpr std::array kCapabilities{
    Capability{GL_BLEND, "blend", false, false},
    Capability{GL_DEPTH_TEST, "depth test", false, false},
    Capability{GL_STENCIL_TEST, "stencil test", false, false},
    Capability{GL_CULL_FACE, "cull face", false, false},
    Capability{GL_SCISSOR_TEST, "scissor test", false, false},
    Capability{GL_POLYGON_OFFSET_FILL, "polygon offset fill", false, false},
    Capability{GL_COLOR_LOGIC_OP, "colour logic op", false, false},
    Capability{GL_RASTERIZER_DISCARD, "rasterizer discard", false, false},
    Capability{GL_FRAMEBUFFER_SRGB, "framebuffer sRGB", false, false},
    Capability{GL_DITHER, "dither", true, false},
    Capability{GL_MULTISAMPLE, "multisample", true, false},
    Capability{GL_LIGHTING, "lighting", false, true},
    Capability{GL_FOG, "fog", false, true},
    Capability{GL_ALPHA_TEST, "alpha test", false, true},
    Capability{GL_COLOR_MATERIAL, "colour material", false, true},
    Capability{GL_NORMALIZE, "normalize", false, true},
    Capability{GL_CLIP_PLANE0, "clip plane 0", false, false},
    Capability{GL_CLIP_PLANE1, "clip plane 1", false, false},
    Capability{GL_CLIP_PLANE2, "clip plane 2", false, false},
    Capability{GL_CLIP_PLANE3, "clip plane 3", false, false},
    Capability{GL_CLIP_PLANE4, "clip plane 4", false, false},
    Capability{GL_CLIP_PLANE5, "clip plane 5", false, false},
};

// Fixed-function texturing is switched per unit; the units it has.
constexpr std::array kTextureEnables{GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP};

struct Binding {
    GLenum query;
    GLenum target;  // for buffers: the target to bind 0 to
    const char* text;
    // Compared with the context's version as major * 10 + minor: on GL 3.1 (31) a row with 32 or
    // 40 is neither bound nor queried, since GL would reject its names.
    int since;  // GL version
};

constexpr std::array kBufferBindings{
    Binding{GL_ARRAY_BUFFER_BINDING, GL_ARRAY_BUFFER, "array buffer", 30},
    Binding{GL_PIXEL_PACK_BUFFER_BINDING, GL_PIXEL_PACK_BUFFER, "pixel pack buffer", 30},
    Binding{GL_PIXEL_UNPACK_BUFFER_BINDING, GL_PIXEL_UNPACK_BUFFER, "pixel unpack buffer", 30},
    Binding{GL_UNIFORM_BUFFER_BINDING, GL_UNIFORM_BUFFER, "uniform buffer", 31},
    Binding{GL_COPY_READ_BUFFER_BINDING, GL_COPY_READ_BUFFER, "copy read buffer", 31},
    Binding{GL_COPY_WRITE_BUFFER_BINDING, GL_COPY_WRITE_BUFFER, "copy write buffer", 31},
    Binding{GL_TEXTURE_BUFFER_BINDING, GL_TEXTURE_BUFFER, "texture buffer", 31},
    Binding{GL_DRAW_INDIRECT_BUFFER_BINDING, GL_DRAW_INDIRECT_BUFFER, "draw indirect buffer", 40},
};

// `query` answers for the active unit alone, so both users of this table select a unit first. On
// GL 3.0 the first six rows apply, on 3.1 the first eight, from 3.2 on all nine.
constexpr std::array kTextureBindings{
    Binding{GL_TEXTURE_BINDING_1D, GL_TEXTURE_1D, "1D texture", 30},
    Binding{GL_TEXTURE_BINDING_2D, GL_TEXTURE_2D, "2D texture", 30},
    Binding{GL_TEXTURE_BINDING_3D, GL_TEXTURE_3D, "3D texture", 30},
    Binding{GL_TEXTURE_BINDING_CUBE_MAP, GL_TEXTURE_CUBE_MAP, "cube map texture", 30},
    Binding{GL_TEXTURE_BINDING_1D_ARRAY, GL_TEXTURE_1D_ARRAY, "1D array texture", 30},
    Binding{GL_TEXTURE_BINDING_2D_ARRAY, GL_TEXTURE_2D_ARRAY, "2D array texture", 30},
    Binding{GL_TEXTURE_BINDING_RECTANGLE, GL_TEXTURE_RECTANGLE, "rectangle texture", 31},
    Binding{GL_TEXTURE_BINDING_BUFFER, GL_TEXTURE_BUFFER, "buffer texture", 31},
    Binding{GL_TEXTURE_BINDING_2D_MULTISAMPLE, GL_TEXTURE_2D_MULTISAMPLE, "multisample texture", 32},
};

struct PixelStore {
    GLenum name;
    const char* text;
    GLint value;
};

// Byte swapping and bit order are booleans, but glPixelStorei takes them and glGetIntegerv returns
// them as 0 or 1, so one integer table covers every row.
constexpr std::array kPixelStore{
    PixelStore{GL_PACK_ALIGNMENT, "pack alignment", 4},
    PixelStore{GL_PACK_ROW_LENGTH, "pack row length", 0},
    PixelStore{GL_PACK_IMAGE_HEIGHT, "pack image height", 0},
    PixelStore{GL_PACK_SKIP_ROWS, "pack skip rows", 0},
    PixelStore{GL_PACK_SKIP_PIXELS, "pack skip pixels", 0},
    PixelStore{GL_PACK_SKIP_IMAGES, "pack skip images", 0},
    PixelStore{GL_PACK_SWAP_BYTES, "pack swap bytes", 0},
    PixelStore{GL_PACK_LSB_FIRST, "pack lsb first", 0},
    PixelStore{GL_UNPACK_ALIGNMENT, "unpack alignment", 4},
    PixelStore{GL_UNPACK_ROW_LENGTH, "unpack row length", 0},
    PixelStore{GL_UNPACK_IMAGE_HEIGHT, "unpack image height", 0},
    PixelStore{GL_UNPACK_SKIP_ROWS, "unpack skip rows", 0},
    PixelStore{GL_UNPACK_SKIP_PIXELS, "unpack skip pixels", 0},
    PixelStore{GL_UNPACK_SKIP_IMAGES, "unpack skip images", 0},
    PixelStore{GL_UNPACK_SWAP_BYTES, "unpack swap bytes", 0},
    PixelStore{GL_UNPACK_LSB_FIRST, "unpack lsb first", 0},
};

// For queries with a single result; those that write more need an array of their own. A query that
// GL rejects leaves 0, which hasFixedFunction() relies on at GL 3.0: the profile mask came with
// 3.2, and 0 reads as having the fixed-function state.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The compatibility profile has the fixed-function state; a core profile has none of it.
bool hasFixedFunction() { return !(integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT); }

// Texture units the program stages can see, and the ones with fixed-function enables.
int textureUnits() { return integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS); }
// The 0 for a core profile makes `unit < fixedUnits` false for every unit.
int fixedFunctionTextureUnits() { return hasFixedFunction() ? integer(GL_MAX_TEXTURE_UNITS) : 0; }

// Unbinds every texture and sampler of `unit` and, where there is fixed-function state,
// switches its texturing off; leaves `unit` active.
void resetTextureUnit(int unit, int version, bool fixedFunction) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    for (const Binding& binding : kTextureBindings)
        if (version >= binding.since) glBindTexture(binding.target, 0);
    // glBindSampler takes the plain unit index, where glActiveTexture takes GL_TEXTURE0 plus the
    // index. Sampler objects are core from GL 3.3 on.
    if (version >= 33) glBindSampler(GLuint(unit), 0);
    if (fixedFunction)
        for (GLenum target : kTextureEnables) glDisable(target);
}

}  // namespace

void Context::restoreBaseline() {
    const int units = textureUnits(), fixedUnits = fixedFunctionTextureUnits();
    // Counts down to unit 1 and leaves unit 0 to restoreDrawingState, which selects it again. With
    // 32 units, 8 of them fixed-function, units 31 to 8 just lose their textures and samplers,
    // while 7 to 1 also have texturing switched off.
    for (int unit = units - 1; unit > 0; --unit) resetTextureUnit(unit, version_, unit < fixedUnits);
    restoreDrawingState();
}

void Context::restoreDrawingState() {
    const bool fixedFunction = hasFixedFunction();
    // Has to come before the two buffer calls: they set state of the bound framebuffer, and a
    // framebuffer object does not accept GL_BACK.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GLenum(drawBuffer_));
    glReadBuffer(GLenum(readBuffer_));
    glUseProgram(0);
    if (version_ >= 41) glBindProgramPipeline(0);
    glBindVertexArray(0);
    for (const Binding& binding : kBufferBindings)
        if (version_ >= binding.since) glBindBuffer(binding.target, 0);
    // Leaves unit 0 active, which the glTexEnvi call at the end depends on.
    resetTextureUnit(0, version_, fixedFunction);
    for (const Capability& capability : kCapabilities) {
        if (capability.fixedFunction && !fixedFunction) continue;
        capability.on ? glEnable(capability.name) : glDisable(capability.name);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Sets the front and back masks together; baselineDepartures reads each one separately.
    glStencilMask(GLuint(stencilMask_));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    for (const PixelStore& store : kPixelStore) glPixelStorei(store.name, store.value);
    if (fixedFunction) {
        // Colour material is off by now; with it on, glColor4f would change the material as well.
        glColor4f(1, 1, 1, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
}

// The active texture unit is the one piece of state this moves, and it is put back after each use.
// A departure does not end the check, so one call lists them all.
std::vector<std::string> Context::baselineDepartures() const {
    std::vector<std::string> departures;
    const auto expect = [&](bool as, const std::string& text) {
        if (!as) departures.push_back(text);
    };
    const bool fixedFunction = hasFixedFunction();
    expect(integer(GL_DRAW_FRAMEBUFFER_BINDING) == 0, "draw framebuffer");
    expect(integer(GL_READ_FRAMEBUFFER_BINDING) == 0, "read framebuffer");
    // Answered for the bound framebuffer, so one departure can bring another: with a framebuffer
    // object drawing to GL_COLOR_ATTACHMENT0 still bound, both the framebuffer and the draw buffer
    // are listed.
    expect(integer(GL_DRAW_BUFFER) == drawBuffer_, "draw buffer");
    expect(integer(GL_READ_BUFFER) == readBuffer_, "read buffer");
    expect(integer(GL_CURRENT_PROGRAM) == 0, "program");
    if (version_ >= 41) expect(integer(GL_PROGRAM_PIPELINE_BINDING) == 0, "program pipeline");
    expect(integer(GL_VERTEX_ARRAY_BINDING) == 0, "vertex array");
    for (const Binding& binding : kBufferBindings)
        if (version_ >= binding.since) expect(integer(binding.query) == 0, binding.text);

    // Read before the loop moves the unit, so that the unit the caller left active is the one
    // checked and put back.
    const int active = integer(GL_ACTIVE_TEXTURE);
    expect(active == GL_TEXTURE0, "active texture unit");
    const int units = textureUnits(), fixedUnits = fixedFunctionTextureUnits();
    for (int unit = 0; unit < units; ++unit) {
        const std::string where = " on unit " + std::to_string(unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        for (const Binding& binding : kTextureBindings)
            if (version_ >= binding.since) expect(integer(binding.query) == 0, binding.text + where);
        if (version_ >= 33) expect(integer(GL_SAMPLER_BINDING) == 0, "sampler" + where);
        // Adds one entry for each enabled target: unit 2 with 1D and 2D both on gives
        // "fixed-function texturing on unit 2" twice.
        if (unit < fixedUnits)
            for (GLenum target : kTextureEnables) expect(!glIsEnabled(target), "fixed-function texturing" + where);
    }
    glActiveTexture(GLenum(active));
    for (const Capability& capability : kCapabilities) {
        if (capability.fixedFunction && !fixedFunction) continue;
        expect(bool(glIsEnabled(capability.name)) == capability.on, capability.text);
    }
    // This query writes four values, one for each channel, and integer() has room for one.
    GLboolean colorMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    expect(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3], "colour mask");
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    expect(depthMask, "depth mask");
    // stencilMask_ was itself read with glGetIntegerv when the context was attached, so like is
    // compared with like, whatever number the full mask comes back as.
    expect(integer(GL_STENCIL_WRITEMASK) == stencilMask_ && integer(GL_STENCIL_BACK_WRITEMASK) == stencilMask_,
           "stencil mask");
    // Room for two values, the front face's mode and the back face's.
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    expect(polygonMode[0] == GL_FILL && polygonMode[1] == GL_FILL, "polygon mode");
    expect(integer(GL_FRONT_FACE) == GL_CCW, "front face");
    for (const PixelStore& store : kPixelStore) expect(integer(store.name) == store.value, store.text);
    if (fixedFunction) {
        GLfloat color[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, color);
        expect(color[0] == 1 && color[1] == 1 && color[2] == 1 && color[3] == 1, "current colour");
        GLint mode = 0;
        // The environment mode belongs to the active unit, and the baseline sets it on unit 0
        // alone.
        glActiveTexture(GL_TEXTURE0);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        glActiveTexture(GLenum(active));
        expect(mode == GL_MODULATE, "texture environment");
    }
    return departures;
}

}  // namespace vexil::graphics::gl
