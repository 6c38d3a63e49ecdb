// The base of every entity that renders geometry. The entity brush and the render queues join it
// with the brushes and the render pass. A copy is a plain Object unless the kind makes its own.
#pragma once

#include "engine3d/entity/Object.h"
#include "engine3d/render/RenderQueue.h"
#include "graphics/texture/Brush.h"

namespace vexil::graphics::scene {
class SceneDriver;
}

namespace vexil::engine3d {

class Sprite;
class Terrain;
class PlaneModel;
class MeshModel;
class MD2Model;
class BSPModel;
struct Frustum;

class Model : public Object {
public:
    Model* getModel() override { return this; }
    virtual Sprite* getSprite() { return nullptr; }
    virtual Terrain* getTerrain() { return nullptr; }
    virtual PlaneModel* getPlaneModel() { return nullptr; }
    virtual MeshModel* getMeshModel() { return nullptr; }
    virtual MD2Model* getMD2Model() { return nullptr; }
    virtual BSPModel* getBSPModel() { return nullptr; }

    // Also remembers the entity brush's alpha.
    void capture() override;
    // Also sets the render alpha (tweened from the captured alpha); false unless it is above 0.
    bool beginRender(float tween) override;
    // The render brush changed (the render pass derived it again from the entity brush).
    virtual void setRenderBrush(const graphics::texture::Brush&) {}
    // Fills the render queues for a view whose world-space frustum is given; a model culls
    // itself against it. Batches are in the model's space unless `geometryInWorldSpace`.
    virtual void render(const Frustum&) {}
    // Called before the model's queued batches are drawn: driver state the model's brushes rely on.
    virtual void beforeDraw(graphics::scene::SceneDriver&) {}

    // The entity brush (the brush commands change it as they change a brush); copies share its
    // record until either changes. `brushChanged` tells the render pass to combine it again.
    graphics::texture::Brush brush;
    bool brushChanged = true;
    int renderOrder = 0;
    bool autoFade = false;
    float autoFadeNear = 0, autoFadeFar = 0;

    // The render pass's state: the brush it derived from the entity brush, the alpha of this
    // frame and the one captured for tweening, and the queues render fills.
    graphics::texture::Brush renderBrush;
    float renderAlpha = 1, capturedAlpha = 1;
    RenderQueue opaqueQueue, blendedQueue;
    bool geometryInWorldSpace = false;

protected:
    Model() = default;
    Model(const Model& other)
        : Object(other),
          brush(other.brush),
          brushChanged(true),
          renderOrder(other.renderOrder),
          autoFade(other.autoFade),
          autoFadeNear(other.autoFadeNear),
          autoFadeFar(other.autoFadeFar) {}
};

}  // namespace vexil::engine3d
