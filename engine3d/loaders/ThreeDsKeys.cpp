/*
 * Flattens a node's tracks into one list of engine keys, track after track in file order, passing
 * positions, scales and rotation axes through the loader's conversion.
 */
#include "engine3d/loaders/ThreeDsKeys.h"

#include <cmath>

namespace vexil::engine3d {

std::vector<LoaderKey> threeDsKeys(const ThreeDsNode& node, const LoaderConversion& conversion, int32_t length) {
    std::vector<LoaderKey> keys;
    for (const ThreeDsTrack& track : node.tracks) {
        Quat turned;
        for (const ThreeDsKey& key : track.keys) {
            LoaderKey out;
            out.frame = key.frame;
            const auto& v = key.value;
            switch (track.kind) {
                case ThreeDsTrackKind::position:
                    out.kind = LoaderKey::Kind::position;
                    out.vector = conversion.point({v[0], v[1], v[2]});
                    break;
                case ThreeDsTrackKind::scale:
                    out.kind = LoaderKey::Kind::scale;
                    out.vector = conversion.direction({v[0], v[1], v[2]});
                    break;
                case ThreeDsTrackKind::rotation: {
                    out.kind = LoaderKey::Kind::rotation;
                    float angle = v[0];
                    Vector axis(v[1], v[2], v[3]);
                    // An axis of no length has no direction to normalize, so such a key repeats
                    // the rotation reached so far.
                    if (axis.length() > 0.000001f) {
                        if (conversion.flip) angle = -angle;
                        axis = conversion.direction(axis);
                        const float half = angle / 2;
                        // Each new turn multiplies from the left: two keys of 90 degrees about one
                        // axis come out as 90 and 180.
                        turned = (Quat(std::cos(half), axis.normalized() * std::sin(half)) * turned).normalized();
                    }
                    out.rotation = turned;
                    break;
                }
            }
            // Tested after the turn is accumulated, so a dropped rotation key still counts in
            // those that follow it.
            if (key.frame <= length) keys.push_back(out);
        }
    }
    return keys;
}

}  // namespace vexil::engine3d
