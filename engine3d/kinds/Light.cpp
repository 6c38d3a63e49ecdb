/*
 * Passes an engine light's state on to the scene driver: the constructor asks the driver for a
 * light, and the later calls do nothing to the driver unless that light is non-null, which also
 * covers a null driver.
 */
#include "engine3d/kinds/Light.h"

#include <algorithm>

#include "graphics/scene/SceneDriver.h"

namespace vexil::engine3d {

Light::Light(graphics::scene::SceneDriver* driver, int type) : driver_(driver) {
    if (driver_) light_ = driver_->createLight(type);
}

Light::~Light() {
    if (light_) driver_->freeLight(light_);
}

bool Light::beginRender(float tween) {
    Object::beginRender(tween);
    if (light_) {
        const Vector& p = renderTransform.v;
        const Vector& z = renderTransform.m.k;
        driver_->setLightPosition(light_, p.x, p.y, p.z);
        driver_->setLightDirection(light_, z.x, z.y, z.z);
    }
    return true;
}

void Light::setShown(bool shown) {
    if (light_) driver_->enableLight(light_, shown);
}

void Light::setColor(float red, float green, float blue) {
    if (light_) driver_->setLightColor(light_, red, green, blue);
}

void Light::setRange(float range) {
    if (light_) driver_->setLightRange(light_, range);
}

void Light::setConeAngles(float inner, float outer) {
    constexpr float kPi = 3.1415927f, kRadians = 0.017453292f;
    inner = std::clamp(inner * kRadians, 0.0f, kPi);
    outer *= kRadians;
    // Outer is held to [inner, pi] after inner itself is clamped, so an inner of 60 and an outer
    // of 30 degrees both end at about 1.047 radians.
    outer = outer < inner ? inner : std::min(outer, kPi);
    if (light_) driver_->setLightCone(light_, inner, outer);
}

}  // namespace vexil::engine3d
