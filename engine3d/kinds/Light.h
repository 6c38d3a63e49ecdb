// A light: an object holding the scene driver's light, which follows it when it renders and is
// switched off while it is hidden. A copy of a light is a plain Object.
#pragma once

#include "engine3d/entity/Object.h"

namespace vexil::graphics::scene {
class SceneDriver;
class DriverLight;
}  // namespace vexil::graphics::scene

namespace vexil::engine3d {

class Light final : public Object {
public:
    // Type 2 point, 3 spot, anything else directional. Without a driver the light does nothing.
    Light(graphics::scene::SceneDriver* driver, int type);
    ~Light() override;

    Light* getLight() override { return this; }
    // Also puts the driver's light at the render position, pointing along the render z axis.
    bool beginRender(float tween) override;

    void setShown(bool shown);
    void setColor(float red, float green, float blue);
    void setRange(float range);
    // Degrees, as LightConeAngles takes them.
    void setConeAngles(float inner, float outer);

    graphics::scene::DriverLight* driverLight() const { return light_; }

private:
    graphics::scene::SceneDriver* driver_;
    graphics::scene::DriverLight* light_ = nullptr;
};

}  // namespace vexil::engine3d
