/*
 * Keeps each channel's keys in a vector sorted by frame and evaluates it by binary search. Writes
 * go through writable(), which gives this animation a key set of its own before anything changes,
 * so copies that shared it stay as they were. Reads treat a null key set like an empty channel and
 * rely on the order that setKey maintains.
 */
#include "engine3d/anim/Animation.h"

#include <algorithm>

namespace vexil::engine3d {
namespace {

template <class T>
void setKey(std::vector<Key<T>>& keys, int frame, const T& value) {
    // Inserting at the lower bound keeps frames strictly ascending: with keys at 0 and 10, frame 5
    // goes in before 10, while frame 10 overwrites.
    auto at = std::lower_bound(keys.begin(), keys.end(), frame, [](const Key<T>& k, int f) { return k.frame < f; });
    if (at != keys.end() && at->frame == frame)
        at->value = value;
    else
        keys.insert(at, {frame, value});
}

Vector interpolate(const Vector& a, const Vector& b, float m) { return a + (b - a) * m; }
Quat interpolate(const Quat& a, const Quat& b, float m) { return slerp(a, b, m); }

template <class T>
T evaluate(const std::vector<Key<T>>& keys, float t, const T& none) {
    if (keys.empty()) return none;
    // For a t that is a number, these two returns leave it strictly between the first and last
    // frames, so the search below finds a key that has a predecessor.
    if (t <= float(keys.front().frame)) return keys.front().value;
    if (t >= float(keys.back().frame)) return keys.back().value;
    // The first key after t; the one before it is the last key at or before t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Key<T>& k) { return time < float(k.frame); });
    const Key<T>& from = next[-1];
    // Keys at 10 and 20 with t = 12.5 give m = 0.25.
    float m = (t - float(from.frame)) / (float(next->frame) - float(from.frame));
    return interpolate(from.value, next->value, m);
}

template <class T>
std::vector<Key<T>> keysBetween(const std::vector<Key<T>>& keys, int first, int last) {
    std::vector<Key<T>> range;
    // With first 10 and last 20, a key at 15 becomes 5; first above last selects nothing.
    for (const Key<T>& k : keys)
        if (k.frame >= first && k.frame <= last) range.push_back({frameDifference(k.frame, first), k.value});
    return range;
}

}  // namespace

Animation::Keys& Animation::writable() {
    if (!keys_)
        keys_ = std::make_shared<Keys>();
    else if (keys_.use_count() > 1)
        keys_ = std::make_shared<Keys>(*keys_);
    return *keys_;
}

void Animation::setPositionKey(int frame, const Vector& position) { setKey(writable().positions, frame, position); }
void Animation::setScaleKey(int frame, const Vector& scale) { setKey(writable().scales, frame, scale); }
void Animation::setRotationKey(int frame, const Quat& rotation) { setKey(writable().rotations, frame, rotation); }

Vector Animation::position(float t) const { return keys_ ? evaluate(keys_->positions, t, Vector()) : Vector(); }
Vector Animation::scale(float t) const { return keys_ ? evaluate(keys_->scales, t, Vector(1, 1, 1)) : Vector(1, 1, 1); }
Quat Animation::rotation(float t) const { return keys_ ? evaluate(keys_->rotations, t, Quat()) : Quat(); }

Animation Animation::extract(int first, int last) const {
    Animation part;
    if (!keys_) return part;
    Keys range{keysBetween(keys_->positions, first, last), keysBetween(keys_->scales, first, last),
               keysBetween(keys_->rotations, first, last)};
    // A range without keys leaves keys_ null, the same state as a new animation.
    if (!range.positions.empty() || !range.scales.empty() || !range.rotations.empty())
        part.keys_ = std::make_shared<Keys>(std::move(range));
    return part;
}

}  // namespace vexil::engine3d
