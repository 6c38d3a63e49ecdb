// A camera: a viewport of the back buffer, how it is cleared, a projection (perspective,
// orthographic or none), zoom, range and fog. Its camera-space frustum is rebuilt when zoom,
// range or viewport changed. A copy of a camera is a plain Object.
#pragma once

#include "engine3d/entity/Object.h"
#include "engine3d/render/Frustum.h"

namespace vexil::engine3d {

class Camera final : public Object {
public:
    enum Projection { kDisabled = 0, kPerspective = 1, kOrthographic = 2 };

    Camera(int viewportX, int viewportY, int viewportWidth, int viewportHeight);

    Camera* getCamera() override { return this; }

    float zoom() const { return zoom_; }
    float nearRange() const { return near_; }
    float farRange() const { return far_; }
    int viewportX() const { return viewport_[0]; }
    int viewportY() const { return viewport_[1]; }
    int viewportWidth() const { return viewport_[2]; }
    int viewportHeight() const { return viewport_[3]; }
    void setZoom(float zoom);
    void setRange(float nearZ, float farZ);
    void setViewport(int x, int y, int width, int height);

    // 2 x near / zoom, and that times the viewport's height / width.
    float viewWidth();
    float viewHeight();
    const Frustum& frustum();

    float clearColor[3] = {0, 0, 0};
    bool clearColorOn = true, clearDepthOn = true;
    int projection = kPerspective;
    float fogColor[3] = {0, 0, 0};
    float fogNear = 1, fogFar = 1000;
    int fogMode = 0;  // 1: linear

private:
    void update();

    float zoom_ = 1, near_ = 1, far_ = 1000;
    int viewport_[4];
    bool stale_ = true;
    float viewWidth_ = 0, viewHeight_ = 0;
    Frustum frustum_;
};

// Where CameraProject puts a world point on the camera's viewport (relative to its top-left
// corner); z carries the near range. Null when the point is behind the camera or past its far
// range (perspective).
struct Projected {
    float x = 0, y = 0, z = 0;
};
bool project(Camera& camera, const Vector& world, Projected& out);

// Whether the entity is not wholly outside the camera's frustum: a mesh by its bounding box,
// any other entity by its position.
bool inView(Camera& camera, Entity& entity);

}  // namespace vexil::engine3d
