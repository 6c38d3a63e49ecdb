// The frame-based animation state of an MD2 model: a time in frames running over a range in a
// mode (0 stopped, 1 loop, 2 ping-pong, 3 one-shot), the two frames shown and the blend
// between them, and an optional transition from the pose shown when the animation started.
#pragma once

namespace vexil::engine3d {

class Md2Animation {
public:
    static constexpr int kStopped = 0, kLoop = 1, kPingPong = 2, kOneShot = 3;
    static constexpr int kTransition = 0x8000;  // on the mode while a transition runs

    explicit Md2Animation(int frameCount = 1) : frameCount_(frameCount < 1 ? 1 : frameCount) {}

    // Starts an animation over [first, last] (exchanged if reversed, held to the file's frames).
    // A transition of n > 0 updates blends from the pose shown before the call, which the caller
    // captures first.
    void start(int mode, float speed, int first, int last, float transition);
    // One world update of `elapsed` (1 for a full frame's time).
    void update(float elapsed);

    int mode() const { return mode_; }
    bool animating() const { return mode_ != 0; }
    bool inTransition() const { return mode_ & kTransition; }
    float time() const { return time_; }
    float speed() const { return speed_; }
    int first() const { return first_; }
    int last() const { return last_; }
    int frameCount() const { return frameCount_; }
    int frameA() const { return frameA_; }
    int frameB() const { return frameB_; }
    float blend() const { return blend_; }
    float transitionFraction() const { return transitionFraction_; }
    // The frame at the truncated time, which a transition blends towards.
    int frameAtTime() const { return frameAt(time_); }

private:
    // A time's frame, held within [first, last]: times beyond them (an update much longer than
    // the range) show the nearest end rather than a frame the file does not have.
    int frameAt(float time) const;
    void showFramesAt(float time);

    int frameCount_;
    int mode_ = kStopped;
    float time_ = 0, speed_ = 0;
    int first_ = 0, last_ = 0, length_ = 0;
    int frameA_ = 0, frameB_ = 0;
    float blend_ = 0;
    float transitionFraction_ = 0, transitionStep_ = 0;
};

}  // namespace vexil::engine3d
