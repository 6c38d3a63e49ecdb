// A camera-facing quad: a 2 x 2 square around its handle, scaled, rolled by its angle and turned
// by its view mode (1 facing the screen, 2 its own orientation, 3 facing the view direction
// upright, 4 turned about the world y axis toward the view), written each view into its slot of
// the shared sprite buffer in world space. New sprites are full bright.
#pragma once

#include "engine3d/entity/Model.h"

namespace vexil::engine3d {

class Sprite final : public Model {
public:
    enum ViewMode { kFixed = 1, kFree = 2, kUpright = 3, kYawFacing = 4 };

    Sprite();
    ~Sprite() override;

    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new Sprite(*this)); }
    Sprite* getSprite() override { return this; }

    // Also remembers angle and scales.
    void capture() override;
    // Also tweens angle and scales.
    bool beginRender(float tween) override;
    void render(const Frustum& frustum) override;

    int slot() const { return slot_; }

    float handleX = 0, handleY = 0;
    float angle = 0;  // radians
    float scaleX = 1, scaleY = 1;
    int viewMode = kFixed;

private:
    Sprite(const Sprite& other);

    int slot_;
    float capturedAngle_ = 0, capturedScaleX_ = 1, capturedScaleY_ = 1;
    float renderAngle_ = 0, renderScaleX_ = 1, renderScaleY_ = 1;
};

// The sprite's orientation for a view whose eye has the axes `eye`: `own` is the sprite's world
// orientation. Only a fixed sprite in a mirrored view gets a mirroring orientation.
Matrix spriteOrientation(int viewMode, const Matrix& eye, const Matrix& own);

}  // namespace vexil::engine3d
