/*
 * Builds a world-space quad per sprite and view and queues it from the shared sprite buffer.
 * beginRender() settles the angle and scales, tweened from what capture() stored, and must come
 * before render(), which orients the quad, culls it and writes it to the sprite's slot.
 * Constructors take a slot and the destructor returns it, so a copy never shares its vertices with
 * the source.
 */
#include "engine3d/kinds/Sprite.h"

#include <cmath>
#include <cstring>

#include "engine3d/kinds/SpriteBuffer.h"
#include "engine3d/render/Frustum.h"

namespace vexil::engine3d {
namespace {

using graphics::scene::Vertex;

// Scale is stripped from the axes, so the quad's size comes from scaleX and scaleY alone.
Matrix unitAxes(const Matrix& m) { return {m.i.normalized(), m.j.normalized(), m.k.normalized()}; }

}  // namespace

Matrix spriteOrientation(int viewMode, const Matrix& eye, const Matrix& own) {
    switch (viewMode) {
        case Sprite::kFree: return own;
        case Sprite::kUpright: {
            const Vector z = eye.k;
            // The quad stays square to the eye's z axis and only turns about it, until its
            // horizontal edge is at right angles to the sprite's own up axis.
            const Vector x = own.j.cross(z);
            // Seen along its own up axis an upright sprite has no side to keep: it faces the screen.
            if (x.length() < 1e-6f) return eye;
            const Vector unitX = x.normalized();
            return {unitX, z.cross(unitX), z};
        }
        // Only the heading of the eye's z axis counts, so a view tilting up or down does not tilt
        // the sprite.
        case Sprite::kYawFacing: return Matrix::yaw(-std::atan2(eye.k.x, eye.k.z)) * own;
        default: return eye;
    }
}

Sprite::Sprite() : slot_(spriteBuffer().acquire()) { brush.setFx(graphics::texture::fx::kFullBright); }

Sprite::Sprite(const Sprite& other)
    : Model(other),
      handleX(other.handleX),
      handleY(other.handleY),
      angle(other.angle),
      scaleX(other.scaleX),
      scaleY(other.scaleY),
      viewMode(other.viewMode),
      slot_(spriteBuffer().acquire()) {}

Sprite::~Sprite() { spriteBuffer().release(slot_); }

void Sprite::capture() {
    Model::capture();
    capturedAngle_ = angle;
    capturedScaleX_ = scaleX;
    capturedScaleY_ = scaleY;
}

bool Sprite::beginRender(float tween) {
    const bool visible = Model::beginRender(tween);
    if (tween != 1 && captured) {
        renderAngle_ = capturedAngle_ + (angle - capturedAngle_) * tween;
        renderScaleX_ = capturedScaleX_ + (scaleX - capturedScaleX_) * tween;
        renderScaleY_ = capturedScaleY_ + (scaleY - capturedScaleY_) * tween;
    } else {
        renderAngle_ = angle;
        renderScaleX_ = scaleX;
        renderScaleY_ = scaleY;
    }
    return visible;
}

void Sprite::render(const Frustum& frustum) {
    const Matrix orientation =
        spriteOrientation(viewMode, unitAxes(frustum.eye.m), unitAxes(renderTransform.m)) * Matrix::roll(renderAngle_);
    const Vector at = renderTransform.v;
    // The handle shifts the square before scaling: with handleX -1 and scale 1, left is 0 and
    // right is 2, which puts the left edge on the sprite's position.
    const float left = (-1 - handleX) * renderScaleX_, right = (1 - handleX) * renderScaleX_;
    const float top = (1 - handleY) * renderScaleY_, bottom = (-1 - handleY) * renderScaleY_;
    const Vector corners[4] = {at + orientation * Vector{left, top, 0}, at + orientation * Vector{right, top, 0},
                               at + orientation * Vector{right, bottom, 0}, at + orientation * Vector{left, bottom, 0}};
    if (frustum.outside(corners)) return;

    // A mirroring orientation turns the quad's winding: its corners go in the other way round.
    static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    const bool reversed = orientation.determinant() < 0;
    Vertex quad[4];
    for (int n = 0; n < 4; ++n) {
        // Reversed, the corners come in the order 0, 3, 2, 1, which flips the winding while the
        // shared indices stay as they are.
        const int corner = reversed ? (4 - n) % 4 : n;
        Vertex& v = quad[n];
        v.x = corners[corner].x;
        v.y = corners[corner].y;
        v.z = corners[corner].z;
        v.u0 = v.u1 = kU[corner];
        v.v0 = v.v1 = kV[corner];
    }
    SpriteBuffer& sprites = spriteBuffer();
    std::span<Vertex, 4> slotVertices = sprites.slotVertices(slot_);
    // An unmoved sprite in an unmoved view gives the same bytes, and the buffer is then not marked
    // as changed.
    if (std::memcmp(slotVertices.data(), quad, sizeof quad) != 0) {
        std::memcpy(slotVertices.data(), quad, sizeof quad);
        // Only this slot's vertices moved; the indices never change.
        sprites.buffer()->changed(size_t(slot_) * 4, sprites.buffer()->indices().size());
    }
    // The vertices already contain position and orientation, so the model's transform must not be
    // applied to them again.
    geometryInWorldSpace = true;
    (renderBrush.transparent() ? blendedQueue : opaqueQueue)
        .push({sprites.buffer(), slot_ * 4, 4, slot_ * 2, 2, &renderBrush});
}

}  // namespace vexil::engine3d
