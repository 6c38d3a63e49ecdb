/*
 * Passes the entity's world position, axes and velocity to the audio driver, which is looked up
 * anew on each call.
 */
#include "engine3d/kinds/Listener.h"

#include "platform/audio/AudioDriver.h"

namespace vexil::engine3d {
namespace {

Vec3 vec3(const Vector& v) { return {v.x, v.y, v.z}; }

}  // namespace

Listener::~Listener() {
    if (AudioDriver* driver = audioDriver()) driver->setListener({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

void Listener::update() {
    AudioDriver* driver = audioDriver();
    if (!driver) return;
    const Transform& world = worldTransform();
    // Normalizing strips whatever scale the world matrix puts on the two axes.
    driver->setListener(vec3(world.v), vec3(velocity), vec3(world.m.k.normalized()), vec3(world.m.j.normalized()));
}

}  // namespace vexil::engine3d
