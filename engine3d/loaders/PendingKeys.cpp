/*
 * Sorts loader keys by kind into an object's pending animation, in the order given.
 */
#include "engine3d/loaders/PendingKeys.h"

namespace vexil::engine3d {

void addPendingKeys(Object& object, std::span<const LoaderKey> keys) {
    for (const LoaderKey& key : keys) {
        // The kind decides which payload is read: the vector for positions and scales, the
        // quaternion for rotations.
        switch (key.kind) {
            case LoaderKey::Kind::position: object.pendingAnimation.setPositionKey(key.frame, key.vector); break;
            case LoaderKey::Kind::scale: object.pendingAnimation.setScaleKey(key.frame, key.vector); break;
            case LoaderKey::Kind::rotation: object.pendingAnimation.setRotationKey(key.frame, key.rotation); break;
        }
    }
}

}  // namespace vexil::engine3d
