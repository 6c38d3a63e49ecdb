// The scene driver: the renderer between the 3D engine and the device. The render pass hands it
// a camera setup, then per model a world matrix, a render state (a resolved brush) and draw calls
// on vertex buffers; the driver turns them into device state (blend modes, texture stages, fog,
// z modes, culling, lights, material) and hands each draw to a RenderBackend, running extra
// passes when a surface has more texture layers than the stages of one pass. It counts the
// triangles drawn. Plain C++: a backend is the only part that talks to a GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/scene/DeviceState.h"
#include "graphics/scene/VertexBuffer.h"

namespace vexil::graphics::scene {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Starts drawing into `target` (the back buffer).
    virtual void beginScene(Canvas& target) = 0;
    // Clears the viewport: colour to `rgb` with alpha 1, depth to 1, each only when asked.
    virtual void clear(const Viewport& viewport, bool color, uint32_t rgb, bool depth) = 0;
    virtual void draw(const DeviceState& state, VertexBuffer& buffer, int firstVertex, int vertexCount,
                      int firstTriangle, int triangleCount) = 0;
    // Ends drawing; `drawn` is the area of the target that changed (the bounds of every viewport
    // whose colour was cleared or drawn into; empty when none was).
    virtual void endScene(Canvas& target, const Viewport& drawn) = 0;
    // Outside a scene: makes the device's copy of a texture frame ahead of its first draw.
    virtual void prepareTexture(texture::TextureFrame&, bool /*clampU*/, bool /*clampV*/) {}
};

struct DeviceCaps {
    int maxStages = kMaxStages;  // textures one pass combines
    bool canWBuffer = false;
    int depthBits = 24;
};

// A light as the device knows it (one per light entity); set through the driver.
class DriverLight {
public:
    const LightDescription& description() const { return description_; }
    bool enabled() const { return enabled_; }

private:
    friend class SceneDriver;
    LightDescription description_;
    bool enabled_ = false;
};

class SceneDriver {
public:
    SceneDriver(RenderBackend& backend, DeviceCaps caps);
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // One frame, in this order.
    void beginScene(Canvas& target);
    void setViewport(int x, int y, int width, int height);
    void clear(bool color, float red, float green, float blue, bool depth);
    void setProjection(bool orthographic, float nearZ, float farZ, float viewWidth, float viewHeight);
    // Fog mode 1 is linear fog; colour components 0..1.
    void setFog(int mode, float red, float green, float blue, float nearZ, float farZ);
    void setViewMatrix(const Matrix4& view);
    void setCullReversed(bool reversed);
    void setWorldMatrix(const Matrix4* world);  // null: identity
    void setRenderState(const texture::RenderRecord& state);
    void draw(VertexBuffer& buffer, int firstVertex, int vertexCount, int firstTriangle, int triangleCount);
    // 0: z test and write; 1: neither; 2: test without write.
    void setZMode(int mode);
    void endScene();
    // Outside a scene: every frame of the texture goes to the device now rather than at its
    // first draw (a level's textures, when it loads).
    void prepareTexture(const texture::Texture& texture);

    // Ambient colours, components 0..1 (stored as bytes).
    void setAmbient(float red, float green, float blue);
    void setSecondAmbient(float red, float green, float blue);
    uint32_t ambient() const { return ambient_; }

    // Lights: 1 (and any type but 2 and 3) directional, 2 point, 3 spot. A new light is enabled.
    DriverLight* createLight(int type);
    void freeLight(DriverLight* light);
    void enableLight(DriverLight* light, bool enable);
    void setLightColor(DriverLight* light, float red, float green, float blue);
    void setLightRange(DriverLight* light, float range);
    void setLightCone(DriverLight* light, float inner, float outer);
    void setLightPosition(DriverLight* light, float x, float y, float z);
    void setLightDirection(DriverLight* light, float x, float y, float z);

    void setDither(bool on);
    void setAntialias(bool on);
    void setWireframe(bool on);
    void setWBuffer(bool on);
    // As many stages per pass as the device has, or one; resets every stage.
    void setMultiTexture(bool on);
    int stagesPerPass() const { return stageCount_; }

    // Triangles drawn since the driver was made (never reset).
    int64_t trianglesRendered() const { return triangles_; }
    const DeviceState& state() const { return state_; }

private:
    struct StageRecord {
        texture::TextureFrame* frame = nullptr;
        int32_t blend = 0;
        CoordSource coords = CoordSource::Set0;
        bool transformed = false;
        texture::TextureMatrix matrix;
    };

    void resetStages();
    void markDrawn();
    void applyLighting();
    void applyCull();
    void applyZMode();
    void setStage(int index, const StageRecord& record);
    static void fillStage(Stage& stage, const StageRecord& record);
    void disableStage(int index);

    RenderBackend& backend_;
    DeviceCaps caps_;
    DeviceState state_;
    int stageCount_;
    Canvas* target_ = nullptr;
    Viewport drawn_;  // bounds of the viewports coloured in this scene

    bool cullReversed_ = false, wBuffer_ = false;
    uint32_t ambient_ = 0x7F7F7F, secondAmbient_ = 0;
    int fogMode_ = 0;
    int zMode_ = 0;
    int32_t fx_ = 0;
    float projection_[5] = {-1, -1, -1, -1, -1};  // orthographic flag, near, far, width, height

    std::array<StageRecord, kMaxStages> stages_;
    std::vector<StageRecord> extraLayers_;  // layers beyond the stages, drawn in extra passes

    std::vector<std::unique_ptr<DriverLight>> lights_;
    std::vector<DriverLight*> enabledLights_;
    int lightsSet_ = 0;
    int64_t triangles_ = 0;
};

}  // namespace vexil::graphics::scene
