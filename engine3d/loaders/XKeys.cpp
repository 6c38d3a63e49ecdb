/*
 * Converts the keys of one AnimationKey to engine space and appends those whose type and value
 * count fit. Rotations are taken apart into angle and axis, so that the axis can be converted as a
 * direction.
 */
#include "engine3d/loaders/XKeys.h"

#include <algorithm>
#include <cmath>

namespace vexil::engine3d {

namespace {

enum : uint32_t { rotationKeys = 0, scaleKeys = 1, positionKeys = 2 };

Quat rotation(const float* v, const LoaderConversion& conversion) {
    Quat read(v[0], v[1], v[2], v[3]);
    if (!conversion.convert) return read;
    // Near |w| = 1 the axis is too short to give a direction. The negated test also catches a w
    // that is not a number.
    if (!(std::fabs(read.w) < 0.999999f)) return {};
    read = read.normalized();
    // acos(w) is half the turn, which is what the result needs too: w = 0.5 gives 60 degrees for a
    // turn of 120.
    float angle = std::acos(read.w);
    if (conversion.flip) angle = -angle;
    const Vector axis = conversion.direction(read.v).normalized();
    return {std::cos(angle), axis * std::sin(angle)};
}

}  // namespace

void appendXKeys(const XAnimationKey& key, const LoaderConversion& conversion, std::vector<LoaderKey>& keys,
                 uint32_t& largestTime) {
    for (const XAnimationKey::Key& k : key.keys) {
        largestTime = std::max(largestTime, k.time);
        const float* v = key.values.data() + k.first;
        LoaderKey out;
        out.frame = static_cast<int32_t>(k.time);
        if (key.keyType == rotationKeys && k.count == 4) {
            out.kind = LoaderKey::Kind::rotation;
            out.rotation = rotation(v, conversion);
        } else if (key.keyType == scaleKeys && k.count == 3) {
            out.kind = LoaderKey::Kind::scale;
            Vector s = conversion.direction({v[0], v[1], v[2]});
            out.vector = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        } else if (key.keyType == positionKeys && k.count == 3) {
            out.kind = LoaderKey::Kind::position;
            out.vector = conversion.point({v[0], v[1], v[2]});
        } else {
            continue;
        }
        keys.push_back(out);
    }
}

}  // namespace vexil::engine3d
