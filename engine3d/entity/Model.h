// The base of every entity that renders geometry. The entity brush and the render queues join it
// with the brushes and the render pass. A copy is a plain Object unless the kind makes its own.
#pragma once

#include "engine3d/entity/Object.h"
#include "graphics/texture/Brush.h"

namespace vexil::engine3d {

class Sprite;
class Terrain;
class PlaneModel;
class MeshModel;
class MD2Model;
class BSPModel;

class Model : public Object {
public:
    Model* getModel() override { return this; }
    virtual Sprite* getSprite() { return nullptr; }
    virtual Terrain* getTerrain() { return nullptr; }
    virtual PlaneModel* getPlaneModel() { return nullptr; }
    virtual MeshModel* getMeshModel() { return nullptr; }
    virtual MD2Model* getMD2Model() { return nullptr; }
    virtual BSPModel* getBSPModel() { return nullptr; }

    // The entity brush (the brush commands change it as they change a brush); copies share its
    // record until either changes. `brushChanged` tells the render pass to combine it again.
    graphics::texture::Brush brush;
    bool brushChanged = false;
    int renderOrder = 0;
    bool autoFade = false;
    float autoFadeNear = 0, autoFadeFar = 0;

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
