// A key set: position, scale and rotation keys by integer frame, each list sorted with at most
// one key per frame, evaluated at float times. Copies share the keys until one of them is
// written (copy on write), so sequences handed between objects and animators cost nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/geom/Quat.h"

namespace vexil::engine3d {

// a - b as 32-bit integers wrap: frame arithmetic on numbers the program gives.
inline int frameDifference(int a, int b) { return int(uint32_t(a) - uint32_t(b)); }

template <class T>
struct Key {
    int frame;
    T value;
};

class Animation {
public:
    // Overwrites the key at that frame, else inserts it in frame order.
    void setPositionKey(int frame, const Vector& position);
    void setScaleKey(int frame, const Vector& scale);
    void setRotationKey(int frame, const Quat& rotation);

    bool hasPositionKeys() const { return keys_ && !keys_->positions.empty(); }
    bool hasScaleKeys() const { return keys_ && !keys_->scales.empty(); }
    bool hasRotationKeys() const { return keys_ && !keys_->rotations.empty(); }
    bool empty() const { return !hasPositionKeys() && !hasScaleKeys() && !hasRotationKeys(); }

    // The channel at time t (frames): the default without keys, the first or last value outside
    // the keys, else interpolated between the keys around t (rotations along the shorter arc).
    Vector position(float t) const;
    Vector scale(float t) const;
    Quat rotation(float t) const;

    // The keys from `first` to `last` frame inclusive, renumbered to start at 0 (frames wrap as
    // 32-bit integers do).
    Animation extract(int first, int last) const;

    // Whether both share one set of keys (a copy not yet written to).
    bool sharesKeysWith(const Animation& other) const { return keys_ == other.keys_; }

private:
    struct Keys {
        std::vector<Key<Vector>> positions, scales;
        std::vector<Key<Quat>> rotations;
    };

    Keys& writable();

    std::shared_ptr<Keys> keys_;  // null: no keys at all; shared by copies until written
};

}  // namespace vexil::engine3d
