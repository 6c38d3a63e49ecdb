/*
 * Adds the sequences of a model file to an object's animator, through a loader function that is
 * installed at run time.
 */
#include "engine3d/anim/AnimationFiles.h"

#include "engine3d/anim/Animator.h"
#include "engine3d/entity/Object.h"

namespace vexil::engine3d {
namespace {

AnimationFileLoader fileLoader = nullptr;

}  // namespace

void setAnimationFileLoader(AnimationFileLoader loader) { fileLoader = loader; }

int loadAnimationSequences(Object& object, std::string_view file) {
    if (!object.animator) return -1;
    Animator& animator = *object.animator;
    std::unique_ptr<Entity> loaded = fileLoader ? fileLoader(file) : nullptr;
    Object* root = loaded ? loaded->getObject() : nullptr;
    // The appended key sets share ownership of their keys, so they outlive the loaded hierarchy,
    // which is freed on return.
    if (root && root->animator) return animator.addSequencesByName(*root->animator);
    return int(animator.sequenceCount()) - 1;
}

}  // namespace vexil::engine3d
