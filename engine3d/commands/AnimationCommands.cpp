// Keys set from the entity's current pose, sequences made of them or cut from others, and
// playing them through the entity's animator.
#include "engine3d/commands/AnimationCommands.h"

#include "basic/StringArgument.h"
#include "engine3d/anim/AnimationFiles.h"
#include "engine3d/anim/Animator.h"
#include "engine3d/anim/Skinning.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/render/MeshRender.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

// Each nonzero flag copies that part of the current pose into the object's pending animation at
// the given frame; parts with a zero flag get no key from this call.
void SetAnimKey(int32_t entity, int32_t frame, int32_t positionKey, int32_t rotationKey, int32_t scaleKey) {
    Object& object = requireObject(entity);
    if (positionKey) object.pendingAnimation.setPositionKey(frame, object.position());
    if (rotationKey) object.pendingAnimation.setRotationKey(frame, object.rotation());
    if (scaleKey) object.pendingAnimation.setScaleKey(frame, object.scale());
}

// The first sequence of an entity creates its animator and is number 0. Later calls add to that
// animator and return the number it gives.
int32_t AddAnimSeq(int32_t entity, int32_t length) {
    Object& object = requireObject(entity);
    if (object.animator) return object.animator->addSequence(length);
    object.animator = std::make_unique<Animator>(object, length);
    return 0;
}

// Extraction cuts from a sequence the entity already has, so without an animator there is nothing
// to cut and the result is -1.
int32_t ExtractAnimSeq(int32_t entity, int32_t firstFrame, int32_t lastFrame, int32_t sequence) {
    Object& object = requireObject(entity);
    return object.animator ? object.animator->extractSequence(firstFrame, lastFrame, sequence) : -1;
}

int32_t LoadAnimSeq(int32_t entity, vxStr* file) {
    StringArgument name(file);
    return loadAnimationSequences(requireObject(entity), name.text());
}

void Animate(int32_t entity, int32_t mode, float speed, int32_t sequence, float transition) {
    Object& object = requireObject(entity);
    // The call below relies on runtimeError not returning, since the animator is null here. The
    // query commands further down give -1 or 0 instead of raising an error.
    if (!object.animator) runtimeError("Entity has no animation");
    object.animator->animate(mode, speed, sequence, transition);
}

// Without an animator the answer is -1, because 0 is a real sequence number, the first one.
int32_t AnimSeq(int32_t entity) {
    const Object& object = requireObject(entity);
    return object.animator ? object.animator->sequence() : -1;
}

float AnimTime(int32_t entity) {
    const Object& object = requireObject(entity);
    return object.animator ? object.animator->time() : -1;
}

int32_t AnimLength(int32_t entity) {
    const Object& object = requireObject(entity);
    return object.animator ? object.animator->length() : -1;
}

int32_t Animating(int32_t entity) {
    const Object& object = requireObject(entity);
    // The null test comes first, so an entity without an animator counts as not animating.
    return object.animator && object.animator->animating() ? 1 : 0;
}

// Each string declares a command to match its function: a leading % returns an integer, # a float,
// and no sign returns nothing. The same signs mark the parameters, with $ for a string, and =value
// gives a default. Signs and order must follow the C++ signature, so a changed parameter has to be
// changed in both places.
const CommandLink kCommands[] = {
    command<&LoadAnimSeq>("%LoadAnimSeq%entity$file"),
    command<&Animate>("Animate%entity%mode=1#speed=1%sequence=0#transition=0"),
    command<&SetAnimKey>("SetAnimKey%entity%frame%pos_key=1%rot_key=1%scale_key=1"),
    command<&AddAnimSeq>("%AddAnimSeq%entity%length"),
    command<&ExtractAnimSeq>("%ExtractAnimSeq%entity%first_frame%last_frame%anim_seq=0"),
    command<&AnimSeq>("%AnimSeq%entity"),
    command<&AnimTime>("#AnimTime%entity"),
    command<&AnimLength>("%AnimLength%entity"),
    command<&Animating>("%Animating%entity"),
};

// Skinned meshes draw with their bones where the render pass places them this frame.
void skinForRender(MeshModel& model) {
    skinMesh(model, [](Object& object) { return object.renderTransform; });
}

}  // namespace

std::span<const CommandLink> animationCommands() {
    // Asking for the table also installs the skinning hook, so this must run before a skinned mesh
    // is drawn through it.
    skinnedUpload = skinForRender;
    return kCommands;
}

}  // namespace vexil::engine3d
