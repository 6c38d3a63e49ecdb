/*
 * Turns camera, light and surface settings into one DeviceState and passes it to the backend with
 * each draw. beginScene fills the light slots and empties the stages, setRenderState translates
 * one surface, and draw submits it, repeating the triangles for layers that found no free stage.
 * Lighting, culling and depth depend on several inputs, which are kept in members and combined
 * again by the apply methods, so code that changes such an input has to call the matching one.
 * drawn_ gathers the coloured viewports between beginScene and endScene.
 */
#include "graphics/scene/SceneDriver.h"

#include <algorithm>

namespace vexil::graphics::scene {
namespace {

using texture::kBlendAdd;
using texture::kBlendAlpha;
using texture::kBlendMultiply;
namespace fx = texture::fx;

// Clamping comes first because converting an out-of-range float to a byte is undefined. The
// fraction is cut off, so 0.5 gives 127.5 and then 127.
uint8_t toByte(float component) { return uint8_t(std::clamp(component, 0.0f, 1.0f) * 255); }

// Packs as 0xRRGGBB: (1, 0.5, 0) gives 0xFF7F00.
uint32_t packRgb(float red, float green, float blue) {
    return uint32_t(toByte(red)) << 16 | uint32_t(toByte(green)) << 8 | toByte(blue);
}

void setBlendFactors(DeviceState& state, int32_t blend) {
    // Blend 0 only switches blending off; the factors are still set, by the default case.
    state.alphaBlend = blend != 0;
    switch (blend) {
        // The source is scaled by the colour already there and the old colour is dropped, which
        // leaves the product of the two.
        case kBlendMultiply:
            state.sourceBlend = BlendFactor::DestinationColor;
            state.destinationBlend = BlendFactor::Zero;
            break;
        case kBlendAdd:
            state.sourceBlend = BlendFactor::SourceAlpha;
            state.destinationBlend = BlendFactor::One;
            break;
        default: state.sourceBlend = BlendFactor::SourceAlpha; state.destinationBlend = BlendFactor::InverseSourceAlpha;
    }
}

}  // namespace

// The clamp keeps at least one stage even if the device reports 0, and never more than the stage
// arrays hold.
SceneDriver::SceneDriver(RenderBackend& backend, DeviceCaps caps)
    : backend_(backend), caps_(caps), stageCount_(std::clamp(caps.maxStages, 1, kMaxStages)) {
    wBuffer_ = caps_.canWBuffer && caps_.depthBits == 16;
    state_.material.diffuse = state_.material.ambient = {1, 1, 1, 1};
    // The apply calls derive device state from the member defaults, so the state is complete
    // before the first setRenderState.
    resetStages();
    applyCull();
    applyZMode();
    applyLighting();
}

SceneDriver::~SceneDriver() = default;

void SceneDriver::resetStages() {
    for (int i = 0; i < kMaxStages; ++i) {
        disableStage(i);
        stages_[size_t(i)] = {};
    }
}

// Clamping, coordinates and matrix keep their old values here; fillStage rewrites them before the
// stage is used again.
void SceneDriver::disableStage(int index) {
    Stage& stage = state_.stages[size_t(index)];
    stage.frame = nullptr;
    stage.colorOp = ColorOp::Disable;
    stage.alphaOp = AlphaOp::Disable;
}

void SceneDriver::applyLighting() {
    // Full bright: no lights and a white ambient; the second ambient lights with every light
    // but the directional ones; otherwise every light set in this scene.
    for (int i = 0; i < kMaxLights; ++i) {
        // Slots from lightsSet_ up may still hold lights of an earlier scene, so they must be
        // switched off. Full bright wins when both effect flags are set, here and for the ambient
        // below.
        const bool set = i < lightsSet_;
        bool on = set;
        if (fx_ & fx::kFullBright)
            on = false;
        else if (fx_ & fx::kSecondAmbient)
            on = set && state_.lights[size_t(i)].type != LightType::Directional;
        state_.lightOn[size_t(i)] = on;
    }
    state_.ambient = (fx_ & fx::kFullBright) ? 0xFFFFFF : (fx_ & fx::kSecondAmbient) ? secondAmbient_ : ambient_;
}

void SceneDriver::applyCull() {
    // Double-sided surfaces ignore the reversed flag; it counts again at the next surface that
    // culls.
    state_.cull = (fx_ & fx::kDoubleSided) ? CullMode::None
                  : cullReversed_          ? CullMode::Clockwise
                                           : CullMode::CounterClockwise;
}

void SceneDriver::applyZMode() {
    state_.depthTest = zMode_ != 1;
    state_.depthWrite = zMode_ == 0;
    // The w-buffer request is remembered in wBuffer_ but suspended in mode 1, where depth is not
    // used at all.
    state_.wBuffer = wBuffer_ && zMode_ != 1;
}

void SceneDriver::beginScene(Canvas& target) {
    target_ = &target;
    drawn_ = {};
    backend_.beginScene(target);
    for (int i = 0; i < kMaxStages; ++i) disableStage(i);
    lightsSet_ = 0;
    // Light descriptions are copied, so moving or recolouring a light during a scene shows only
    // after the next beginScene. When more than kMaxLights are enabled, those enabled last are
    // left out.
    for (DriverLight* light : enabledLights_) {
        if (lightsSet_ == kMaxLights) break;
        state_.lights[size_t(lightsSet_++)] = light->description_;
    }
    applyLighting();
}

void SceneDriver::setViewport(int x, int y, int width, int height) { state_.viewport = {x, y, width, height}; }

void SceneDriver::clear(bool color, float red, float green, float blue, bool depth) {
    if (!color && !depth) return;
    backend_.clear(state_.viewport, color, packRgb(red, green, blue), depth);
    // A depth-only clear leaves the picture as it was, so it does not extend the drawn area.
    if (color) markDrawn();
}

void SceneDriver::markDrawn() {
    const Rect bounds = target_ ? target_->fullRect() : Rect{};
    // Keeps one bounding rectangle, not a list: viewports covering x 0 to 100 and x 200 to 300
    // also count the gap between them as drawn.
    const Rect area = unite(viewportArea(drawn_, bounds), viewportArea(state_.viewport, bounds));
    drawn_ = {area.left, area.top, area.width(), area.height()};
}

void SceneDriver::setProjection(bool orthographic, float nearZ, float farZ, float viewWidth, float viewHeight) {
    const float parameters[5] = {orthographic ? 1.0f : 0.0f, nearZ, farZ, viewWidth, viewHeight};
    // Skips the rebuild when nothing changed. projection_ starts at -1, which the orthographic
    // flag can't be, so the first call always builds the matrix.
    if (std::equal(std::begin(parameters), std::end(parameters), std::begin(projection_))) return;
    std::copy(std::begin(parameters), std::end(parameters), std::begin(projection_));
    Matrix4 m;
    const float n = nearZ, f = farZ, w = viewWidth, h = viewHeight;
    // Both forms map depth near to 0 and far to 1 for row vectors, and need far to differ from
    // near and a non-zero view size.
    if (orthographic) {
        m.m[0][0] = 2 / w;
        m.m[1][1] = 2 / h;
        m.m[2][2] = 1 / (f - n);
        m.m[2][3] = 0;
        m.m[3][2] = -n / (f - n);
        m.m[3][3] = 1;
    } else {
        // The view size is measured at the near plane. With near 1 and far 5, m[2][2] is 1.25 and
        // m[3][2] is -1.25, so z 5 gives 5, and dividing by w, also 5, gives 1.
        m.m[0][0] = 2 * n / w;
        m.m[1][1] = 2 * n / h;
        m.m[2][2] = f / (f - n);
        m.m[2][3] = 1;
        m.m[3][2] = -n * f / (f - n);
        m.m[3][3] = 0;
    }
    state_.projection = m;
}

void SceneDriver::setFog(int mode, float red, float green, float blue, float nearZ, float farZ) {
    // The mode is kept because a surface can opt out of fog; setRenderState combines the two again
    // for each surface.
    fogMode_ = mode;
    state_.fogColor = {red, green, blue, 1};
    state_.fogStart = nearZ;
    state_.fogEnd = farZ;
    state_.fog = fogMode_ == 1 && !(fx_ & fx::kNoFog);
}

void SceneDriver::setViewMatrix(const Matrix4& view) { state_.view = view; }

void SceneDriver::setCullReversed(bool reversed) {
    cullReversed_ = reversed;
    applyCull();
}

void SceneDriver::setWorldMatrix(const Matrix4* world) { state_.world = world ? *world : Matrix4{}; }

void SceneDriver::setRenderState(const texture::RenderRecord& record) {
    Material& material = state_.material;
    material.diffuse = material.ambient = {record.red, record.green, record.blue, record.alpha};
    // Only the highlight colour is clamped, not the power: shininess 0.5 gives colour 0.5 and
    // power 64, while 2 gives colour 1 and power 256.
    const float specular = std::clamp(record.shininess, 0.0f, 1.0f);
    material.specular = {specular, specular, specular, 0};
    material.power = record.shininess * 128;
    state_.specular = record.shininess > 0;
    // The threshold follows the surface's alpha, so a fading surface isn't cut away whole: alpha 1
    // gives 128, alpha 0.5 gives 64.
    if (record.fx & fx::kAlphaTest) state_.alphaReference = uint8_t(std::clamp(record.alpha * 128, 0.0f, 255.0f));
    setBlendFactors(state_, record.blend);

    // Must be stored before applyLighting and applyCull, which read fx_ rather than the record.
    fx_ = record.fx;
    applyLighting();
    state_.flatShading = fx_ & fx::kFlatShaded;
    state_.fog = fogMode_ == 1 && !(fx_ & fx::kNoFog);
    applyCull();
    // Vertex colours act as emitted light here, so the diffuse colour has to come from the
    // material instead.
    if (fx_ & fx::kVertexEmission) {
        state_.diffuseSource = MaterialSource::Material;
        state_.emissiveSource = MaterialSource::VertexColor;
        state_.colorVertex = true;
    } else {
        state_.diffuseSource = MaterialSource::VertexColor;
        state_.emissiveSource = MaterialSource::Material;
        state_.colorVertex = fx_ & fx::kVertexColors;
    }
    state_.alphaTest = fx_ & fx::kAlphaTest;

    // Counts used layers, not slots, so gaps close up: with slots 0 and 2 filled and 1 empty, they
    // take stages 0 and 1.
    int layer = 0;
    extraLayers_.clear();
    for (const texture::BrushLayer& slot : record.layers) {
        if (!slot.frame || slot.blend == 0) continue;
        slot.frame->mipmaps();
        const int flags = slot.frame->canvas().flags();
        StageRecord stage{slot.frame, slot.blend, (slot.coords & 1) ? CoordSource::Set1 : CoordSource::Set0, false, {}};
        // A sphere map takes its coordinates from its own source, so the slot's coordinate set and
        // matrix are both ignored.
        if (flags & canvas_flags::kSphereMap) {
            stage.coords = CoordSource::SphereMap;
        } else if (slot.matrix) {
            stage.transformed = true;
            stage.matrix = *slot.matrix;
        }
        // With two stages and three layers, the first two share the main pass and the third waits
        // for a pass of its own in draw.
        if (layer < stageCount_) {
            setStage(layer, stage);
        } else {
            extraLayers_.push_back(stage);
        }
        ++layer;
    }
    // Only the first free stage is disabled. Later ones may hold old textures, so a reader of the
    // state must stop at the first disabled stage.
    if (layer < stageCount_) {
        disableStage(layer);
        stages_[size_t(layer)] = {};
    }
}

void SceneDriver::setStage(int index, const StageRecord& record) {
    stages_[size_t(index)] = record;
    fillStage(state_.stages[size_t(index)], record);
}

void SceneDriver::fillStage(Stage& stage, const StageRecord& record) {
    const int flags = record.frame->canvas().flags();
    stage.frame = record.frame;
    stage.clampU = flags & canvas_flags::kClampU;
    stage.clampV = flags & canvas_flags::kClampV;
    stage.coords = record.coords;
    stage.transformed = record.transformed;
    stage.matrix = record.matrix;
    switch (record.blend) {
        // The texture's alpha only decides how much of it covers the surface; the surface's own
        // alpha passes through.
        case kBlendAlpha:
            stage.colorOp = ColorOp::BlendTextureAlpha;
            stage.alphaOp = AlphaOp::SelectCurrent;
            break;
        case kBlendMultiply:
            stage.colorOp = ColorOp::Modulate;
            stage.alphaOp = (flags & canvas_flags::kTextureAlpha) ? AlphaOp::Modulate : AlphaOp::SelectCurrent;
            break;
        default: stage.colorOp = ColorOp::Add; stage.alphaOp = AlphaOp::SelectCurrent;
    }
}

void SceneDriver::draw(VertexBuffer& buffer, int firstVertex, int vertexCount, int firstTriangle, int triangleCount) {
    backend_.draw(state_, buffer, firstVertex, vertexCount, firstTriangle, triangleCount);
    // Every pass counts: 100 triangles with two extra layers add 300.
    triangles_ += triangleCount;
    markDrawn();
    if (extraLayers_.empty()) return;

    // Each further layer: its texture alone, blended onto what is drawn by its blend.
    const Stage savedFirst = state_.stages[0];
    const Stage savedSecond = state_.stages[1];
    const bool savedLighting = state_.lighting;
    const BlendFactor savedSource = state_.sourceBlend, savedDestination = state_.destinationBlend;
    state_.lighting = false;
    // With a single stage per pass, stage 1 is already disabled by resetStages.
    if (stageCount_ > 1) disableStage(1);
    for (const StageRecord& layer : extraLayers_) {
        fillStage(state_.stages[0], layer);
        // Overrides the operations fillStage chose from the blend; in these passes the blend is
        // done by the factors below, against the picture.
        state_.stages[0].colorOp = ColorOp::SelectTexture;
        state_.stages[0].alphaOp = AlphaOp::SelectTexture;
        state_.alphaBlend = true;
        state_.sourceBlend = layer.blend == kBlendAdd        ? BlendFactor::One
                             : layer.blend == kBlendMultiply ? BlendFactor::DestinationColor
                                                             : BlendFactor::SourceAlpha;
        state_.destinationBlend = layer.blend == kBlendAdd        ? BlendFactor::One
                                  : layer.blend == kBlendMultiply ? BlendFactor::Zero
                                                                  : BlendFactor::InverseSourceAlpha;
        backend_.draw(state_, buffer, firstVertex, vertexCount, firstTriangle, triangleCount);
        triangles_ += triangleCount;
    }
    state_.alphaBlend = false;
    state_.lighting = savedLighting;
    state_.sourceBlend = savedSource;
    state_.destinationBlend = savedDestination;
    state_.stages[0] = savedFirst;
    state_.stages[1] = savedSecond;
}

void SceneDriver::setZMode(int mode) {
    zMode_ = mode;
    applyZMode();
}

void SceneDriver::endScene() {
    if (target_) backend_.endScene(*target_, drawn_);
}

void SceneDriver::setAmbient(float red, float green, float blue) {
    ambient_ = packRgb(red, green, blue);
    applyLighting();
}

void SceneDriver::setSecondAmbient(float red, float green, float blue) {
    secondAmbient_ = packRgb(red, green, blue);
    applyLighting();
}

DriverLight* SceneDriver::createLight(int type) {
    auto light = std::make_unique<DriverLight>();
    light->description_.type = type == 2 ? LightType::Point : type == 3 ? LightType::Spot : LightType::Directional;
    DriverLight* made = light.get();
    lights_.push_back(std::move(light));
    enableLight(made, true);
    return made;
}

void SceneDriver::freeLight(DriverLight* light) {
    // Taken off the enabled list before its owner is erased, or beginScene would follow a dangling
    // pointer. Null does nothing.
    enableLight(light, false);
    std::erase_if(lights_, [&](const auto& held) { return held.get() == light; });
}

void SceneDriver::enableLight(DriverLight* light, bool enable) {
    // Returning when nothing changes keeps a light from being listed twice. Switching one off and
    // on again moves it to the end of the list.
    if (!light || light->enabled_ == enable) return;
    light->enabled_ = enable;
    if (enable)
        enabledLights_.push_back(light);
    else
        std::erase(enabledLights_, light);
}

void SceneDriver::setLightColor(DriverLight* light, float red, float green, float blue) {
    light->description_.diffuse = {red, green, blue, 1};
    light->description_.specular = {red, green, blue, 0};
}

// The range must not be zero; 50 gives a linear attenuation of 0.02.
void SceneDriver::setLightRange(DriverLight* light, float range) { light->description_.attenuation1 = 1 / range; }

void SceneDriver::setLightCone(DriverLight* light, float inner, float outer) {
    light->description_.inner = inner;
    light->description_.outer = outer;
}

void SceneDriver::setLightPosition(DriverLight* light, float x, float y, float z) {
    float* p = light->description_.position;
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void SceneDriver::setLightDirection(DriverLight* light, float x, float y, float z) {
    float* d = light->description_.direction;
    d[0] = x;
    d[1] = y;
    d[2] = z;
}

void SceneDriver::setDither(bool on) { state_.dither = on; }
void SceneDriver::setAntialias(bool on) { state_.antialias = on; }
void SceneDriver::setWireframe(bool on) { state_.wireframe = on; }

void SceneDriver::setWBuffer(bool on) {
    wBuffer_ = on && caps_.canWBuffer && caps_.depthBits == 16;
    applyZMode();
}

void SceneDriver::setMultiTexture(bool on) {
    // Clears all stages, not just those in use, so going down to one leaves no texture behind in
    // the second. Surfaces get their stages back at the next setRenderState.
    resetStages();
    stageCount_ = on ? std::clamp(caps_.maxStages, 1, kMaxStages) : 1;
}

}  // namespace vexil::graphics::scene
