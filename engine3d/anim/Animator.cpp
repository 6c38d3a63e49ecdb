#include "engine3d/anim/Animator.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine3d/anim/Skinning.h"
#include "engine3d/entity/Object.h"
#include "engine3d/entity/SmallStack.h"

namespace vexil::engine3d {

// The tracks must exist before addSequence runs, because it collects one pending key set per
// track.
Animator::Animator(Object& root, int length) {
    root.forEachPreOrder([this](Entity& e) {
        if (Object* object = e.getObject()) tracks_.emplace_back(object->link());
    });
    addSequence(length);
}

Animator::Animator(std::span<Object* const> objects, int length) {
    for (Object* object : objects) tracks_.emplace_back(object->link());
    addSequence(length);
}

Animator::~Animator() = default;

SkinCache& Animator::skinCache() {
    if (!skinCache_) skinCache_ = std::make_unique<SkinCache>();
    return *skinCache_;
}

int Animator::addSequence(int length) {
    std::vector<Animation> keySets;
    keySets.reserve(tracks_.size());
    for (Track& track : tracks_) {
        Object* object = *track.object;
        // Exchanging with an empty animation moves the keys out, so the next sequence starts from
        // a clean set rather than repeating these.
        keySets.push_back(object ? std::exchange(object->pendingAnimation, {}) : Animation());
    }
    return addSequence(length, std::move(keySets));
}

int Animator::addSequence(int length, std::vector<Animation> keySets) {
    // Padding or cutting the list to the track count gives each track exactly one new entry, so an
    // index valid for lengths_ is valid in every track.
    keySets.resize(tracks_.size());
    for (size_t i = 0; i < tracks_.size(); ++i) tracks_[i].sequences.push_back(std::move(keySets[i]));
    lengths_.push_back(length);
    return int(lengths_.size()) - 1;
}

int Animator::extractSequence(int first, int last, int sequence) {
    if (sequence < 0 || size_t(sequence) >= lengths_.size()) return -1;
    std::vector<Animation> keySets;
    keySets.reserve(tracks_.size());
    for (const Track& track : tracks_) keySets.push_back(track.sequences[size_t(sequence)].extract(first, last));
    // Extracting frames 10 to 30 gives a length of 20, and the key at frame 10 lands on 0.
    return addSequence(frameDifference(last, first), std::move(keySets));
}

int Animator::addSequencesByName(const Animator& loaded) {
    std::unordered_map<std::string_view, size_t> byName;
    // emplace ignores a name already present, so the first object with a name wins. The views
    // point into the objects' names, which must stay unchanged while the map is in use.
    for (size_t j = 0; j < loaded.tracks_.size(); ++j)
        if (const Object* object = *loaded.tracks_[j].object) byName.emplace(object->name(), j);
    std::vector<const Track*> sources;
    for (const Track& track : tracks_) {
        const Object* object = *track.object;
        auto found = object ? byName.find(object->name()) : byName.end();
        sources.push_back(found == byName.end() ? nullptr : &loaded.tracks_[found->second]);
    }
    // When `loaded` is this animator, each addSequence lengthens lengths_, so the count is fixed
    // beforehand or the loop would never end. The source pointers stay valid because tracks_
    // itself does not grow.
    const size_t count = loaded.lengths_.size();  // `loaded` may be this animator
    for (size_t s = 0; s < count; ++s) {
        std::vector<Animation> keySets;
        keySets.reserve(sources.size());
        for (const Track* source : sources) keySets.push_back(source ? source->sequences[s] : Animation());
        addSequence(loaded.lengths_[s], std::move(keySets));
    }
    return int(lengths_.size()) - 1;
}

void Animator::animate(int mode, float speed, int sequence, float transition) {
    if (mode == kStopped && speed == 0) {
        // A stop ends a transition too: the pose stays where it is.
        mode_ = kStopped;
        transitioning_ = false;
        return;
    }
    if (sequence < 0 || size_t(sequence) >= lengths_.size()) return;
    sequence_ = sequence;
    mode_ = mode;
    length_ = lengths_[size_t(sequence)];
    speed_ = speed;
    // Backward playback starts at the end of the sequence and runs towards 0.
    time_ = speed >= 0 ? 0 : float(length_);
    // With a transition the objects keep their current pose here; the next update makes the first
    // blended step.
    if (transition > 0) {
        startTransition(transition);
        return;
    }
    transitioning_ = false;
    applyPose(time_);
    // Speed 0 shows the first frame once and then needs no further updates.
    if (speed == 0) mode_ = kStopped;
}

void Animator::startTransition(float transition) {
    transitioning_ = true;
    progress_ = 0;
    // Progress runs from 0 to 1: a transition of 10 gives a rate of 0.1, so updates of 1 finish it
    // in about ten steps.
    rate_ = 1 / transition;
    for (Track& track : tracks_) {
        const Animation& keys = track.sequences[size_t(sequence_)];
        Object* object = *track.object;
        // Only channels that have keys in the target sequence are blended; the others keep
        // whatever the object has. The flags also guard the from and to values, which are stale
        // when a flag is false.
        track.blendPosition = object && keys.hasPositionKeys();
        track.blendScale = object && keys.hasScaleKeys();
        track.blendRotation = object && keys.hasRotationKeys();
        if (track.blendPosition) {
            track.fromPosition = object->position();
            track.toPosition = keys.position(time_);
        }
        if (track.blendScale) {
            track.fromScale = object->scale();
            track.toScale = keys.scale(time_);
        }
        if (track.blendRotation) {
            track.fromRotation = object->rotation();
            track.toRotation = keys.rotation(time_);
        }
    }
}

void Animator::update(float elapsed) {
    if (mode_ == kStopped && !transitioning_) return;
    if (transitioning_) {
        progress_ += elapsed * rate_;
        if (progress_ < 1) {
            blend(progress_);
            return;
        }
        transitioning_ = false;
        // A transition into a still pose ends exactly on the target and stops. Otherwise playback
        // starts in this same update, with the full elapsed value.
        if (mode_ == kStopped || speed_ == 0) {
            applyPose(time_);
            mode_ = kStopped;
            return;
        }
    }
    time_ += elapsed * speed_;
    float length = float(length_);
    // At length 20, a time of 21.5 becomes 1.5 when looping, 18.5 with the speed negated when
    // ping-ponging, and 20 when playing once.
    if (time_ >= length) {
        if (mode_ == kLoop) {
            time_ -= length;
        } else if (mode_ == kPingPong) {
            time_ = length - (time_ - length);
            speed_ = -speed_;
        } else if (mode_ == kOneShot) {
            time_ = length;
            mode_ = kStopped;
        }
    } else if (time_ < 0) {
        if (mode_ == kLoop) {
            time_ += length;
        } else if (mode_ == kPingPong) {
            time_ = -time_;
            speed_ = -speed_;
        } else if (mode_ == kOneShot) {
            time_ = 0;
            mode_ = kStopped;
        }
    }
    applyPose(time_);
}

void Animator::blend(float progress) {
    for (Track& track : tracks_) {
        Object* object = *track.object;
        if (!object) continue;
        if (track.blendPosition)
            object->setPosition(track.fromPosition + (track.toPosition - track.fromPosition) * progress);
        if (track.blendScale) object->setScale(track.fromScale + (track.toScale - track.fromScale) * progress);
        if (track.blendRotation) object->setRotation(slerp(track.fromRotation, track.toRotation, progress));
    }
}

void Animator::applyPose(float t) {
    for (Track& track : tracks_) {
        Object* object = *track.object;
        if (!object) continue;
        const Animation& keys = track.sequences[size_t(sequence_)];
        if (keys.hasPositionKeys()) object->setPosition(keys.position(t));
        if (keys.hasScaleKeys()) object->setScale(keys.scale(t));
        if (keys.hasRotationKeys()) object->setRotation(keys.rotation(t));
    }
}

std::unique_ptr<Animator> Animator::copy(const std::function<Object*(Object&)>& copyOf) const {
    std::unique_ptr<Animator> copy(new Animator);
    copy->lengths_ = lengths_;
    copy->tracks_.reserve(tracks_.size());
    // One shared null link stands in for objects without a copy. Their tracks are kept so that
    // object indices, which skinning uses as bone numbers, do not shift.
    static const auto gone = std::make_shared<Object* const>(nullptr);
    for (const Track& track : tracks_) {
        Object* original = *track.object;
        Object* copied = original ? copyOf(*original) : nullptr;
        copy->tracks_.emplace_back(copied ? copied->link() : gone, track.sequences);
    }
    return copy;
}

namespace {

// Each object of the original tree with the object at the same place in the copy.
void pairCopies(Entity& original, Entity& copy, std::unordered_map<Object*, Object*>& copies) {
    SmallStack<std::pair<Entity*, Entity*>> stack;
    stack.push({&original, &copy});
    while (!stack.empty()) {
        auto [from, to] = stack.pop();
        if (Object* object = from->getObject()) copies.emplace(object, to->getObject());
        const auto &fromChildren = from->children(), &toChildren = to->children();
        for (size_t i = 0; i < fromChildren.size() && i < toChildren.size(); ++i)
            stack.push({fromChildren[i], toChildren[i]});
    }
}

}  // namespace

void copyAnimators(Entity& original, Entity& copy) {
    bool any = false;
    original.forEachPreOrder([&any](Entity& e) { any = any || (e.getObject() && e.getObject()->animator); });
    if (!any) return;
    std::unordered_map<Object*, Object*> copies;
    pairCopies(original, copy, copies);
    auto copyOf = [&copies](Object& object) {
        auto found = copies.find(&object);
        return found == copies.end() ? nullptr : found->second;
    };
    // The pairing is complete before any animator is copied, since an animator's tracks can name
    // objects anywhere in the hierarchy.
    for (auto [from, to] : copies)
        if (from->animator && to) to->animator = from->animator->copy(copyOf);
}

}  // namespace vexil::engine3d
