/*
 * Advances a time measured in frames and turns it into two frames and a blend. start() fixes the
 * range and the starting time. Each update() first runs any transition, during which the time
 * stands still, then moves the time, wraps, reflects or stops it at the range's ends, and picks
 * the frames to show.
 */
#include "engine3d/kinds/Md2Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vexil::engine3d {

int Md2Animation::frameAt(float time) const {
    if (!(time >= float(first_))) return first_;  // NaN too
    if (time >= float(last_)) return last_;
    return int(time);
}

void Md2Animation::start(int mode, float speed, int first, int last, float transition) {
    if (last < first) std::swap(first, last);
    first = std::clamp(first, 0, frameCount_ - 1);
    last = std::clamp(last, 0, frameCount_ - 1);
    if (transition > 0) {
        transitionFraction_ = 0;
        transitionStep_ = 1 / transition;
        mode |= kTransition;
    }
    speed_ = speed;
    first_ = first;
    last_ = last;
    length_ = last - first;
    // A loop starts at the first frame even when played backwards, since its first step below the
    // range wraps; other modes with a negative speed start at the last.
    time_ = (mode & ~kTransition) == kLoop || speed >= 0 ? float(first) : float(last);
    mode_ = mode;
    if (speed != 0 && first != last) return;
    // Nothing will move, so the frame is set here; only the transition bit stays, and update()
    // stops once it clears.
    frameA_ = frameB_ = frameAt(time_);
    blend_ = 0;
    mode_ &= kTransition;
}

void Md2Animation::update(float elapsed) {
    if (mode_ == kStopped) return;
    if (mode_ & kTransition) {
        // With a transition of 4 the step is 0.25: three updates return early, and the fourth also
        // advances the time.
        transitionFraction_ += transitionStep_;
        if (transitionFraction_ < 1) return;
        mode_ &= ~kTransition;
        if (mode_ == kStopped) return;
    }
    time_ += elapsed * speed_;
    if (time_ >= float(last_)) {
        if (mode_ == kLoop) {
            time_ -= float(length_);
        } else if (mode_ == kPingPong) {
            time_ = float(last_) - (time_ - float(last_));
            speed_ = -speed_;
        } else {
            time_ = float(last_);
            mode_ = kStopped;
        }
    }
    if (time_ < float(first_)) {
        if (mode_ == kLoop) {
            time_ += float(length_);
        } else if (mode_ == kPingPong) {
            time_ = float(first_) + (float(first_) - time_);
            speed_ = -speed_;
        } else {
            time_ = float(first_);
            mode_ = kStopped;
        }
    }
    showFramesAt(time_);
}

void Md2Animation::showFramesAt(float time) {
    frameA_ = frameAt(time);
    frameB_ = frameA_ + 1;
    // Wrapping takes off last - first, so last coincides with first: looping over 0 to 10, time
    // 9.5 blends frame 9 with frame 0.
    if (mode_ == kLoop && frameB_ == last_) frameB_ = first_;
    frameB_ = std::min(frameB_, last_);
    const float blend = time - float(frameA_);
    blend_ = blend >= 0 ? std::min(blend, 1.0f) : 0;  // 0 for a time that is not a number
}

}  // namespace vexil::engine3d
