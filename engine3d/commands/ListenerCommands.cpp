// The listener the 3D sound is heard from, and sounds played at entities that follow them.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/KindCommands.h"
#include "engine3d/kinds/Listener.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/audio/AudioDriver.h"

namespace vexil::engine3d {
namespace {

// The check for an existing listener applies in debug mode only; otherwise a second call makes the
// new listener the current one. Without an audio driver the factors are dropped, but the listener
// is still created.
int32_t CreateListener(int32_t parent, float rolloff, float doppler, float distance) {
    World& world = requireWorld();
    Entity* parentEntity = parentArgument(parent);
    if (world.currentListener && runtime::debugMode()) runtimeError("Listener already created");
    if (AudioDriver* driver = audioDriver()) driver->set3dFactors(rolloff, doppler, distance);
    // The cast holds because add returns the entity it was just given, here a Listener. The update
    // comes after the add, once the listener has its parent.
    auto& listener = static_cast<Listener&>(world.add(std::make_unique<Listener>(), parentEntity));
    world.currentListener = &listener;
    listener.update();
    return handleOf(&listener);
}

// The entity is checked before the sound, so a bad entity raises an error even when the sound
// handle is 0. A zero sound, no driver or no channel gives 0, while a nonzero handle the driver
// doesn't know is an error.
int32_t EmitSound(int32_t soundHandle, int32_t entity) {
    Object& object = requireObject(entity);
    if (!requireWorld().currentListener && runtime::debugMode()) runtimeError("No Listener created");
    AudioDriver* driver = audioDriver();
    if (!soundHandle || !driver) return 0;
    Sound* sound = driver->verifySound(uint32_t(soundHandle));
    if (!sound) handleError("Sound does not exist", uint32_t(soundHandle));
    const Vector at = object.worldPosition();
    AudioChannel* channel =
        sound->play3d({at.x, at.y, at.z}, {object.velocity.x, object.velocity.y, object.velocity.z});
    if (!channel) return 0;
    // The object is given the channel's handle, the same value the command returns, not a pointer
    // to the channel.
    object.emitting(channel->handle());
    return int32_t(channel->handle());
}

const CommandLink kCommands[] = {
    command<&CreateListener>("%CreateListener%parent#rolloff_factor=1#doppler_scale=1#distance_scale=1"),
    command<&EmitSound>("%EmitSound%sound%entity"),
};

}  // namespace

std::span<const CommandLink> listenerCommands() { return kCommands; }

}  // namespace vexil::engine3d
