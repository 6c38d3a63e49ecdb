// Plays keyframe sequences over a fixed list of objects: the object it was made for and its
// descendants in pre-order, or a list a loader gives (a skinned mesh, then its bones). Each
// object has one key set per sequence; one sequence plays at a time, looping, ping-ponging or
// once, and can be blended into from the current pose (a transition).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine3d/anim/Animation.h"

namespace vexil::engine3d {

class Entity;
class Object;
struct SkinCache;

class Animator {
public:
    enum Mode { kStopped = 0, kLoop = 1, kPingPong = 2, kOneShot = 3 };

    // The root and its descendants (the objects among them, parents before children, children
    // in order), with one sequence of `length` made of their pending key sets, which are then
    // emptied.
    Animator(Object& root, int length);
    // The same over the objects in the given order.
    Animator(std::span<Object* const> objects, int length);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // A new sequence of the objects' pending key sets, which are then emptied; its index.
    int addSequence(int length);
    // A new sequence of the given key sets, one per object in order (missing ones are empty).
    int addSequence(int length, std::vector<Animation> keySets);
    // A new sequence of the keys of `sequence` from `first` to `last` frame inclusive, renumbered
    // from 0, of length last - first; -1 (and nothing added) when `sequence` does not exist.
    int extractSequence(int first, int last, int sequence);
    // Appends every sequence of `loaded` (an animator of a hierarchy loaded for its animation):
    // each object of this animator takes the keys of the first of loaded's objects with the same
    // name (exact), or none. The index of the last sequence.
    int addSequencesByName(const Animator& loaded);

    // Starts a sequence; mode 0 with speed 0 stops where it is; an unknown sequence is ignored.
    void animate(int mode, float speed, int sequence, float transition);
    // Advances by `elapsed` (times speed, in frames) and poses the objects.
    void update(float elapsed);

    // For a copy of the hierarchy: the same lengths and shared key sets over the objects that
    // `copyOf` gives for each of these (null: that object was not copied), and a fresh state.
    std::unique_ptr<Animator> copy(const std::function<Object*(Object&)>& copyOf) const;

    int sequence() const { return sequence_; }
    int mode() const { return mode_; }
    bool transitioning() const { return transitioning_; }
    bool animating() const { return mode_ != kStopped || transitioning_; }
    int length() const { return length_; }
    float time() const { return time_; }
    float speed() const { return speed_; }
    size_t sequenceCount() const { return lengths_.size(); }
    int sequenceLength(size_t sequence) const { return lengths_[sequence]; }
    size_t objectCount() const { return tracks_.size(); }
    // The i-th object, or null once it has been destroyed.
    Object* object(size_t i) const { return *tracks_[i].object; }
    const Animation& keys(size_t object, size_t sequence) const { return tracks_[object].sequences[sequence]; }

    // What the skinned mesh that owns this animator last drew (see Skinning); a copy starts
    // without.
    SkinCache& skinCache();

private:
    // One object's key sets and where a transition takes it from and to.
    struct Track {
        explicit Track(std::shared_ptr<Object* const> object, std::vector<Animation> sequences = {})
            : object(std::move(object)), sequences(std::move(sequences)) {}

        std::shared_ptr<Object* const> object;
        std::vector<Animation> sequences;  // one per sequence
        bool blendPosition = false, blendScale = false, blendRotation = false;
        Vector fromPosition, toPosition, fromScale, toScale;
        Quat fromRotation, toRotation;
    };

    Animator() = default;
    void startTransition(float transition);
    void blend(float progress);
    void applyPose(float t);

    std::vector<int> lengths_;
    std::vector<Track> tracks_;
    int sequence_ = 0;
    int mode_ = kStopped;
    bool transitioning_ = false;
    int length_ = 0;
    float time_ = 0;
    float speed_ = 0;
    float progress_ = 0;
    float rate_ = 0;
    std::unique_ptr<SkinCache> skinCache_;
};

// After `copy` was made from `original` node by node (children in order): gives each copied
// object the copy of its original's animator, over the copied objects.
void copyAnimators(Entity& original, Entity& copy);

}  // namespace vexil::engine3d
