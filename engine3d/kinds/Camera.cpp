/*
 * Keeps a camera's view size and frustum in step with its settings, and uses them to project
 * points and test visibility. Setters only mark the derived values stale; the getters for view
 * size and frustum rebuild them on demand, so they are not const and a run of changes costs one
 * rebuild.
 */
#include "engine3d/kinds/Camera.h"

#include <array>

#include "engine3d/mesh/MeshModel.h"

namespace vexil::engine3d {

Camera::Camera(int viewportX, int viewportY, int viewportWidth, int viewportHeight)
    : viewport_{viewportX, viewportY, viewportWidth, viewportHeight} {}

void Camera::setZoom(float zoom) {
    zoom_ = zoom;
    stale_ = true;
}

void Camera::setRange(float nearZ, float farZ) {
    near_ = nearZ;
    far_ = farZ;
    stale_ = true;
}

void Camera::setViewport(int x, int y, int width, int height) {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    stale_ = true;
}

void Camera::update() {
    if (!stale_) return;
    // The view is measured on the near plane. With near 1, zoom 1 and an 800 x 600 viewport it is
    // 2 x 1.5; zoom 2 halves both. Zoom and viewport width are divisors and must not be 0.
    viewWidth_ = 2 * near_ / zoom_;
    viewHeight_ = viewWidth_ * float(viewport_[3]) / float(viewport_[2]);
    frustum_ = Frustum::camera(viewWidth_, viewHeight_, near_, far_);
    stale_ = false;
}

float Camera::viewWidth() {
    update();
    return viewWidth_;
}

float Camera::viewHeight() {
    update();
    return viewHeight_;
}

const Frustum& Camera::frustum() {
    update();
    return frustum_;
}

bool project(Camera& camera, const Vector& world, Projected& out) {
    const Vector c = camera.worldTransform().inverse() * world;
    const float width = float(camera.viewportWidth()), height = float(camera.viewportHeight());
    // Orthographic points are not scaled or rejected by depth. Every other projection value takes
    // the perspective path below.
    if (camera.projection == Camera::kOrthographic) {
        out = {(c.x / camera.viewWidth() + 0.5f) * width, (0.5f - c.y / camera.viewHeight()) * height,
               camera.nearRange()};
        return true;
    }
    if (c.z > 0 && c.z <= camera.farRange()) {
        const float n = camera.nearRange();
        // Scales the point onto the near plane, then to pixels, with y flipped to run down. With
        // the 2 x 1.5 view above, camera point (1, 0, 2) lands at (0.25 + 0.5) * 800 = 600 across
        // and 300 down.
        out = {(n * c.x / c.z / camera.viewWidth() + 0.5f) * width,
               (0.5f - n * c.y / c.z / camera.viewHeight()) * height, n};
        return true;
    }
    out = {};
    return false;
}

bool inView(Camera& camera, Entity& entity) {
    const Transform toCamera = camera.worldTransform().inverse() * entity.worldTransform();
    if (Model* model = entity.getModel()) {
        if (MeshModel* mesh = model->getMeshModel()) {
            const Box& box = mesh->body().boundingBox();
            std::array<Vector, 8> corners;
            // All eight corners are carried over, since a turned box is no longer aligned to the
            // camera's axes.
            for (int i = 0; i < 8; ++i) corners[size_t(i)] = toCamera * box.corner(i);
            return !camera.frustum().outside(corners);
        }
    }
    // The entity's origin in camera space, tested as a single point, so its size plays no part.
    const Vector point = toCamera * Vector{};
    return !camera.frustum().outside(std::span(&point, 1));
}

}  // namespace vexil::engine3d
