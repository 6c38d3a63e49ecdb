// The base of every entity that renders geometry. The entity brush and the render queues join it
// with the brushes and the render pass. A copy is a plain Object unless the kind makes its own.
#pragma once

#include "engine3d/entity/Object.h"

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

    int renderOrder = 0;
    bool autoFade = false;
    float autoFadeNear = 0, autoFadeFar = 0;

protected:
    Model() = default;
    Model(const Model& other)
        : Object(other),
          renderOrder(other.renderOrder),
          autoFade(other.autoFade),
          autoFadeNear(other.autoFadeNear),
          autoFadeFar(other.autoFadeFar) {}
};

}  // namespace vexil::engine3d
