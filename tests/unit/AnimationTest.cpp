/*
 * Checks keyframe animation from single channels up to whole object trees. The first tests query
 * Animation directly: interpolation, key replacement, sharing and extraction. The rest use a
 * fixture whose world owns the objects; keys are put in an object's pendingAnimation, an Animator
 * or addSequence takes them over as a sequence, animate() on the Animator selects how it plays,
 * and animate() on the object advances it. Setting keys must therefore come before the call that
 * collects them. Most expected poses are simple enough to work out from the key values and the
 * number of updates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine3d/anim/Animation.h"
#include "engine3d/anim/AnimationFiles.h"
#include "engine3d/anim/Animator.h"
#include "engine3d/entity/World.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"
#include "tests/support/VectorExpect.h"

namespace vexil::engine3d {
namespace {

// Gives these tests a looser default tolerance than the shared helper. The `test::` qualifier is
// needed, since an unqualified call would find this function again and recurse.
void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    test::expectNear(actual, expected, tolerance);
}

// A turn about the vertical axis alone, given in degrees; yawOf() reads it back in degrees.
Quat yawed(float degrees) { return Quat::fromAngles(0, radians(degrees), 0); }

float yawOf(const Quat& q) { return degrees(q.yaw()); }

TEST(Animation, ChannelsInterpolateBetweenTheKeysAroundTheTime) {
    Animation keys;
    keys.setPositionKey(10, {10, 20, 0});
    keys.setPositionKey(0, {0, 0, 0});  // out of order: sorted on insertion
    keys.setPositionKey(20, {10, 20, 30});
    keys.setScaleKey(4, {2, 3, 4});  // one key: its value at all times
    struct Case {
        float t;
        Vector position;
    } cases[] = {
        {-5, {0, 0, 0}},   {0, {0, 0, 0}},    {2.5f, {2.5f, 5, 0}}, {5, {5, 10, 0}},
        {10, {10, 20, 0}}, {12, {10, 20, 6}}, {20, {10, 20, 30}},   {25, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectNear(keys.position(c.t), c.position);
        expectNear(keys.scale(c.t), {2, 3, 4});
        EXPECT_EQ(keys.rotation(c.t), Quat());  // no keys: the default
    }
    // Without keys each channel has a neutral default, and for scale that is 1, not 0.
    Animation none;
    EXPECT_TRUE(none.empty());
    expectNear(none.position(3), {0, 0, 0});
    expectNear(none.scale(3), {1, 1, 1});
}

// The value at 5 shows that the old key is gone: (5 + 2) / 2 is 3.5, while the replaced key would
// have given 1.5.
TEST(Animation, AKeyAtAnExistingFrameReplacesIt) {
    Animation keys;
    keys.setPositionKey(0, {1, 0, 0});
    keys.setPositionKey(10, {2, 0, 0});
    keys.setPositionKey(0, {5, 0, 0});
    expectNear(keys.position(0), {5, 0, 0});
    expectNear(keys.position(5), {3.5f, 0, 0});
}

TEST(Animation, RotationsTurnTheShortWayRound) {
    Animation keys;
    keys.setRotationKey(0, yawed(0));
    // A quaternion and its negative are the same rotation. Blending without correcting the sign
    // would go the long way round and not pass through 45 at the middle.
    keys.setRotationKey(10, -yawed(90));  // the same turn with a negative dot product
    EXPECT_NEAR(yawOf(keys.rotation(5)), 45, 1e-3f);
    // Replaces the key at frame 10, so the next span starts at 170.
    keys.setRotationKey(10, yawed(170));
    keys.setRotationKey(20, yawed(-170));  // across 180: 20 degrees, not 340
    // The middle of the span is exactly half a turn, which may read as 180 or -180, so the sign is
    // dropped. A quarter of the way, at 12.5, the yaw is 170 + 5 = 175.
    EXPECT_NEAR(std::abs(yawOf(keys.rotation(15))), 180, 1e-2f);
    EXPECT_NEAR(yawOf(keys.rotation(12.5f)), 175, 1e-2f);
}

// Copying an animation shares its keys; the first write to the copy must detach it, or the
// original would change too.
TEST(Animation, CopiesShareKeysUntilWritten) {
    Animation original;
    original.setPositionKey(0, {1, 0, 0});
    Animation copy = original;
    EXPECT_TRUE(copy.sharesKeysWith(original));
    copy.setPositionKey(0, {2, 0, 0});
    EXPECT_FALSE(copy.sharesKeysWith(original));
    expectNear(original.position(0), {1, 0, 0});
    expectNear(copy.position(0), {2, 0, 0});
}

TEST(Animation, ExtractKeepsTheKeysInTheRangeRenumbered) {
    Animation keys;
    // Each key's x equals its original frame, so a sampled x tells which keys survived the
    // extraction.
    for (int frame : {0, 5, 10, 15}) keys.setPositionKey(frame, {float(frame), 0, 0});
    keys.setRotationKey(15, yawed(30));
    struct Case {
        int first, last;
        std::vector<std::pair<float, float>> positions;  // time, x
        bool rotation;
    } cases[] = {
        {5, 10, {{0, 5}, {2.5f, 7.5f}, {5, 10}, {9, 10}}, false},
        // No keys are made at the ends: 3..12 holds frames 5 and 10 as 2 and 7.
        {3, 12, {{0, 5}, {2, 5}, {4.5f, 7.5f}, {7, 10}, {9, 10}}, false},
        {12, 20, {{0, 15}, {8, 15}}, true},
        {16, 30, {{0, 0}}, false},
    };
    // Kept keys move down by `first`. The range 12..20 holds just frame 15, renumbered 3, so x is
    // 15 at both times; 16..30 holds none and falls back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        Animation part = keys.extract(c.first, c.last);
        for (auto [t, x] : c.positions) EXPECT_NEAR(part.position(t).x, x, 1e-5f) << "at " << t;
        EXPECT_EQ(part.hasRotationKeys(), c.rotation);
    }
    EXPECT_TRUE(keys.extract(16, 30).empty());
}

// A pivot with position keys x = 0 at frame 0 and x = 10 at frame 10, in a sequence of 10.
class Animated : public testing::Test {
protected:
    // The world takes ownership, so the reference is valid until the object is freed or the
    // fixture ends.
    Object& pivot(Entity* parent = nullptr) { return *world.add(std::make_unique<Pivot>(), parent).getObject(); }

    // The keys have to be set before the Animator is made, because its constructor takes the
    // pending keys as sequence 0. With x equal to the frame, the position shows the time at which
    // the object was posed.
    Object& animatedPivot() {
        Object& e = pivot();
        e.pendingAnimation.setPositionKey(0, {0, 0, 0});
        e.pendingAnimation.setPositionKey(10, {10, 0, 0});
        e.animator = std::make_unique<Animator>(e, 10);
        return e;
    }

    // Advances this object directly, with no world update, so `updates` times `elapsed` is the
    // whole time passed.
    static void run(Object& e, int updates, float elapsed = 1) {
        for (int i = 0; i < updates; ++i) e.animate(elapsed);
    }

    // Declared before the world, which is built on it, and so destroyed after it.
    EntityRegistry live;
    World world{live};
};

// The times follow from a length of 10. Looping wraps 12 to 2, and backwards it goes from 10 down
// 12 steps to -2, which wraps to 8. Ping-pong turns back 2 from the end after 12 updates, and
// after 22 it has been to the end and back and is at 2 again, with its speed's sign restored.
TEST_F(Animated, ModesMoveTheTimeAndPose) {
    struct Case {
        const char* what;
        int mode;
        float speed;
        int updates;
        float time, speedAfter;
        bool animating;
    } cases[] = {
        {"loop halfway", 1, 1, 5, 5, 1, true},
        {"loop wraps", 1, 1, 12, 2, 1, true},
        {"loop at twice the speed", 1, 2, 6, 2, 2, true},
        {"loop backwards starts at the end and wraps", 1, -1, 12, 8, -1, true},
        {"ping-pong turns at the end", 2, 1, 12, 8, -1, true},
        {"ping-pong turns at the start", 2, 1, 22, 2, 1, true},
        {"one-shot plays", 3, 1, 7, 7, 1, true},
        {"one-shot stops at the end", 3, 1, 12, 10, 1, false},
        {"one-shot backwards stops at the start", 3, -1, 12, 0, -1, false},
        {"an unknown mode runs on past the end", 7, 1, 12, 12, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& e = animatedPivot();
        e.animator->animate(c.mode, c.speed, 0, 0);
        run(e, c.updates);
        const Animator& a = *e.animator;
        EXPECT_FLOAT_EQ(a.time(), c.time);
        EXPECT_FLOAT_EQ(a.speed(), c.speedAfter);
        EXPECT_EQ(a.animating(), c.animating);
        // The pose follows the time up to the last key; in the unknown mode the time reaches 12
        // but x holds at 10.
        EXPECT_FLOAT_EQ(e.position().x, std::min(c.time, 10.f));
    }
}

TEST_F(Animated, AnimateStartsAndStops) {
    Object& e = animatedPivot();
    Animator& a = *e.animator;
    // Making an Animator adds its sequence without selecting it for play, so the current length is
    // 0 although sequence 0 has length 10.
    EXPECT_FALSE(a.animating());
    EXPECT_EQ(a.length(), 0);

    // A negative speed starts at the end and poses there at once.
    a.animate(1, -1, 0, 0);
    EXPECT_FLOAT_EQ(a.time(), 10);
    EXPECT_EQ(a.length(), 10);
    EXPECT_FLOAT_EQ(e.position().x, 10);

    // Three updates backwards from 10 give 7, and the three after the stop must leave both time
    // and pose there.
    run(e, 3);
    a.animate(0, 0, 0, 0);  // stop: the pose stays
    EXPECT_FALSE(a.animating());
    run(e, 3);
    EXPECT_FLOAT_EQ(a.time(), 7);
    EXPECT_FLOAT_EQ(e.position().x, 7);

    // Speed 0 poses at the start and does not animate.
    a.animate(1, 0, 0, 0);
    EXPECT_FALSE(a.animating());
    EXPECT_FLOAT_EQ(e.position().x, 0);

    // An unknown sequence changes nothing.
    a.animate(2, 1, 0, 0);
    // Sequence 0 is the only one here, so -1 and 1 are both out of range. The rejected calls ask
    // for mode 1 and speed 3, so mode 2 and speed 1 prove that nothing was taken over.
    for (int sequence : {-1, 1}) a.animate(1, 3, sequence, 0);
    EXPECT_EQ(a.mode(), 2);
    EXPECT_FLOAT_EQ(a.speed(), 1);
}

TEST_F(Animated, ChannelsWithoutKeysKeepTheirValues) {
    Object& e = animatedPivot();
    // All three channels get values that differ from the defaults an empty Animation returns.
    // Posing must skip channels without keys, or the turn would go back to 0 and the scale to 1.
    e.setPosition({0, 7, 0});
    e.setRotation(yawed(30));
    e.setScale({2, 2, 2});
    e.animator->animate(1, 1, 0, 0);
    run(e, 4);
    expectNear(e.position(), {4, 0, 0});  // the position channel is keyed whole
    EXPECT_NEAR(yawOf(e.rotation()), 30, 1e-3f);
    expectNear(e.scale(), {2, 2, 2});
}

TEST_F(Animated, ATransitionBlendsFromTheCurrentPoseThenPlays) {
    Object& e = animatedPivot();
    Animator& a = *e.animator;
    // The Animator has already emptied the pending keys, so these make up sequence 1 alone and
    // leave sequence 0 unchanged.
    e.pendingAnimation.setPositionKey(0, {100, 0, 0});
    e.pendingAnimation.setPositionKey(10, {200, 0, 0});
    e.pendingAnimation.setRotationKey(0, yawed(90));
    ASSERT_EQ(a.addSequence(10), 1);
    e.setScale({3, 3, 3});

    a.animate(1, 1, 0, 0);
    run(e, 5);  // half played: x = 5, no turn
    // The blend starts from the pose at this moment, x = 5 with no turn, and leads to the first
    // pose of sequence 1, x = 100 and yaw 90, in 4 units of time. Each update so adds a quarter of
    // 95 to x and 22.5 to the yaw, while the sequence's own time waits at 0.
    a.animate(1, 1, 1, 4);
    struct Step {
        float x, yaw, time;
        bool transitioning;
    } steps[] = {
        {5 + 0.25f * 95, 22.5f, 0, true},
        {5 + 0.5f * 95, 45, 0, true},
        {5 + 0.75f * 95, 67.5f, 0, true},
        {110, 90, 1, false},  // the update that ends the transition advances the time too
        {120, 90, 2, false},
    };
    for (const Step& s : steps) {
        e.animate(1);
        SCOPED_TRACE(s.time);
        EXPECT_NEAR(e.position().x, s.x, 1e-3f);
        EXPECT_NEAR(yawOf(e.rotation()), s.yaw, 1e-3f);
        EXPECT_FLOAT_EQ(a.time(), s.time);
        EXPECT_EQ(a.transitioning(), s.transitioning);
        EXPECT_TRUE(a.animating());
        expectNear(e.scale(), {3, 3, 3});  // no scale keys: not blended
    }
    EXPECT_EQ(a.sequence(), 1);
}

// A transition runs even when the new speed is 0, and animating() stays true until it is done.
TEST_F(Animated, ATransitionAtSpeedZeroEndsPosedAndStopped) {
    Object& e = animatedPivot();
    Animator& a = *e.animator;
    a.animate(3, 1, 0, 0);
    run(e, 8);
    // The one-shot has reached x = 8, and the target is the start pose at x = 0, so one of two
    // units leaves x at 4.
    a.animate(1, 0, 0, 2);
    e.animate(1);
    EXPECT_FLOAT_EQ(e.position().x, 4);
    EXPECT_TRUE(a.animating());
    // Steps past the end of the transition, 2.5 of 2 units: the blend has to stop at the target
    // and not overshoot, and the excess does not move the time at speed 0.
    e.animate(1.5f);
    EXPECT_FLOAT_EQ(e.position().x, 0);
    EXPECT_FALSE(a.animating());
    EXPECT_FLOAT_EQ(a.time(), 0);

    // Stopping in the middle of a transition leaves the blended pose.
    a.animate(1, 1, 0, 0);
    // From x = 6 towards 0, a quarter of the transition gives 6 * 0.75 = 4.5, and that blended
    // pose has to survive the updates after the stop.
    run(e, 6);
    a.animate(1, 1, 0, 4);
    e.animate(1);
    a.animate(0, 0, 0, 0);
    EXPECT_FALSE(a.animating());
    run(e, 3);
    EXPECT_FLOAT_EQ(e.position().x, 4.5f);
}

TEST_F(Animated, SequencesComeFromTheHierarchysPendingKeys) {
    Object& root = pivot();
    Object& arm = pivot(&root);
    Object& hand = pivot(&arm);
    Object& leg = pivot(&root);
    arm.pendingAnimation.setRotationKey(0, yawed(0));
    arm.pendingAnimation.setRotationKey(4, yawed(40));
    leg.pendingAnimation.setPositionKey(2, {0, -1, 0});
    root.animator = std::make_unique<Animator>(root, 4);
    Animator& a = *root.animator;
    ASSERT_EQ(a.objectCount(), 4u);
    // The objects are listed depth first, parents before children, so the hand comes before the
    // leg. Objects without keys still take a slot, which keeps an index meaning the same object in
    // each sequence.
    Object* order[] = {&root, &arm, &hand, &leg};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.object(i), order[i]);
        EXPECT_TRUE(order[i]->pendingAnimation.empty());
    }
    EXPECT_TRUE(a.keys(2, 0).empty());
    EXPECT_TRUE(a.keys(3, 0).hasPositionKeys());

    // Only the hand has pending keys now. The arm's went into sequence 0 and were cleared, so its
    // slot in sequence 1 is empty.
    hand.pendingAnimation.setScaleKey(0, {2, 2, 2});
    EXPECT_EQ(a.addSequence(6), 1);
    EXPECT_EQ(a.sequenceLength(1), 6);
    EXPECT_TRUE(a.keys(2, 1).hasScaleKeys());
    EXPECT_TRUE(a.keys(1, 1).empty());

    a.animate(1, 1, 0, 0);
    // Two of four frames turn the arm half of 40 degrees. The leg's single key at frame 2 holds at
    // all times.
    run(root, 2);
    EXPECT_NEAR(yawOf(arm.rotation()), 20, 1e-3f);
    expectNear(leg.position(), {0, -1, 0});
    // An object added to the tree afterwards is not animated.
    Object& late = pivot(&root);
    // The object list is fixed when the Animator is made, so addSequence neither grows it nor
    // takes this object's keys.
    late.pendingAnimation.setPositionKey(0, {9, 9, 9});
    a.addSequence(1);
    EXPECT_EQ(a.objectCount(), 4u);
    EXPECT_FALSE(late.pendingAnimation.empty());
}

// The bones are created as bone1, then bone0, so an order taken from the tree could differ from
// the list. The indices must follow the list, and the pending keys are collected just as for a
// hierarchy.
TEST_F(Animated, AnExplicitListSetsTheOrder) {
    Object& mesh = pivot();
    Object& bone1 = pivot(&mesh);
    Object& bone0 = pivot(&mesh);
    bone0.pendingAnimation.setPositionKey(0, {1, 0, 0});
    Object* list[] = {&mesh, &bone0, &bone1};
    Animator a(list, 3);
    EXPECT_EQ(a.object(1), &bone0);
    EXPECT_EQ(a.object(2), &bone1);
    EXPECT_TRUE(a.keys(1, 0).hasPositionKeys());
    EXPECT_TRUE(bone0.pendingAnimation.empty());
}

TEST_F(Animated, ExtractAddsARangeOfASequence) {
    Object& e = animatedPivot();
    Animator& a = *e.animator;
    // The new sequence's length is last - first, here 4, and it is added even though no key lies
    // in the range.
    EXPECT_EQ(a.extractSequence(2, 6, 0), 1);
    EXPECT_EQ(a.sequenceLength(1), 4);
    EXPECT_FALSE(a.keys(0, 1).hasPositionKeys());  // frames 0 and 10 lie outside 2..6
    EXPECT_EQ(a.extractSequence(0, 10, 0), 2);
    // Sequence 2 is a full copy with keys at 0 and 10. The range 5..10 keeps the second as frame
    // 5, and as the lone key it gives x = 10 at time 0 too.
    EXPECT_EQ(a.extractSequence(5, 10, 2), 3);
    EXPECT_FLOAT_EQ(a.keys(0, 3).position(0).x, 10);
    // Sequences 0 to 3 exist, so -1 and 4 are both outside; a failed call returns -1 and adds
    // nothing.
    for (int sequence : {-1, 4}) EXPECT_EQ(a.extractSequence(0, 1, sequence), -1);
    EXPECT_EQ(a.sequenceCount(), 4u);
}

TEST_F(Animated, LoadedSequencesJoinByObjectName) {
    Object& root = pivot();
    Object& arm = pivot(&root);
    Object& leg = pivot(&root);
    root.setName("body");
    arm.setName("arm");
    leg.setName("leg");
    root.animator = std::make_unique<Animator>(root, 5);

    // A hierarchy loaded for its animation: names match in part, in another order.
    Object& loaded = pivot();
    Object& tail = pivot(&loaded);
    Object& loadedArm = pivot(&loaded);
    Object& other = pivot(&loaded);
    loaded.setName("body");
    tail.setName("tail");
    loadedArm.setName("arm");
    other.setName("Leg");  // names are case-sensitive
    loadedArm.pendingAnimation.setPositionKey(0, {1, 2, 3});
    other.pendingAnimation.setPositionKey(0, {9, 9, 9});
    loaded.animator = std::make_unique<Animator>(loaded, 8);
    // Set after sequence 0 was collected, so the scale key belongs to the loaded sequence 1 and
    // the position key to sequence 0.
    loadedArm.pendingAnimation.setScaleKey(0, {2, 2, 2});
    loaded.animator->addSequence(12);

    Animator& a = *root.animator;
    // Both loaded sequences are appended, and the result is the index of the last one, 2.
    EXPECT_EQ(a.addSequencesByName(*loaded.animator), 2);
    EXPECT_EQ(a.sequenceLength(1), 8);
    EXPECT_EQ(a.sequenceLength(2), 12);
    // The arm is object 1 here but object 2 in the loaded tree, so the match goes by name and not
    // by index. The keys are shared, not duplicated.
    EXPECT_TRUE(a.keys(1, 1).sharesKeysWith(loaded.animator->keys(2, 0)));
    EXPECT_TRUE(a.keys(1, 2).hasScaleKeys());
    // Empty for different reasons: the body matches but has no keys, while the leg finds no match,
    // since "Leg" differs in case.
    EXPECT_TRUE(a.keys(0, 1).empty());
    EXPECT_TRUE(a.keys(2, 1).empty());
    // Appending an animator to itself copies each sequence once.
    EXPECT_EQ(a.addSequencesByName(a), 5);
    EXPECT_TRUE(a.keys(1, 4).sharesKeysWith(a.keys(1, 1)));
}

TEST_F(Animated, SequencesLoadFromFilesThroughTheInstalledLoader) {
    Object& e = pivot();
    e.setName("walker");
    // The result is the last sequence's index, or -1 without an Animator. A load that adds nothing
    // therefore returns 0 here, the index of the sequence already there.
    EXPECT_EQ(loadAnimationSequences(e, "walk.v3d"), -1);  // no animator
    e.animator = std::make_unique<Animator>(e, 5);
    EXPECT_EQ(loadAnimationSequences(e, "walk.v3d"), 0);  // no loader: nothing added

    // The loader returns a whole entity with its own Animator. The root's name has to match the
    // target's, as the keys are joined by name; a null result stands for a file that cannot be
    // loaded.
    setAnimationFileLoader([](std::string_view file) -> std::unique_ptr<Entity> {
        if (file != "walk.v3d") return nullptr;
        auto root = std::make_unique<Pivot>();
        root->setName("walker");
        root->pendingAnimation.setPositionKey(0, {0, 0, 1});
        root->animator = std::make_unique<Animator>(*root, 20);
        return root;
    });
    EXPECT_EQ(loadAnimationSequences(e, "run.v3d"), 0);
    EXPECT_EQ(loadAnimationSequences(e, "walk.v3d"), 1);
    // The loader is installed for the whole process, so it is removed again before other tests
    // run.
    setAnimationFileLoader(nullptr);
    EXPECT_EQ(e.animator->sequenceLength(1), 20);
    // Without a transition the first pose is applied at once, so z is 1 with no update.
    e.animator->animate(1, 1, 1, 0);
    EXPECT_FLOAT_EQ(e.position().z, 1);
}

TEST_F(Animated, ACopyPlaysTheSameKeysOnTheCopiedObjects) {
    Object& root = pivot();
    Object& child = pivot(&root);
    child.pendingAnimation.setPositionKey(0, {0, 0, 0});
    child.pendingAnimation.setPositionKey(10, {0, 10, 0});
    root.animator = std::make_unique<Animator>(root, 10);
    root.animator->addSequence(20);
    // Plays sequence 1 for 3 frames so that the original has a play state to differ from. The copy
    // must take over the sequences but start with sequence 0, time 0 and nothing playing.
    root.animator->animate(1, 1, 1, 0);
    run(root, 3);

    Object& copy = *world.copy(root, nullptr)->getObject();
    Object& childCopy = *copy.children()[0]->getObject();
    ASSERT_TRUE(copy.animator);
    const Animator& a = *copy.animator;
    EXPECT_EQ(a.sequenceCount(), 2u);
    EXPECT_EQ(a.sequenceLength(1), 20);
    // The copied Animator has to point at the copied objects; were the slots left on the
    // originals, playing the copy would move the original child.
    EXPECT_EQ(a.object(0), &copy);
    EXPECT_EQ(a.object(1), &childCopy);
    EXPECT_TRUE(a.keys(1, 0).sharesKeysWith(root.animator->keys(1, 0)));
    EXPECT_EQ(a.sequence(), 0);
    EXPECT_FALSE(a.animating());
    EXPECT_EQ(a.length(), 0);
    EXPECT_FLOAT_EQ(a.time(), 0);

    copy.animator->animate(1, 1, 0, 0);
    run(copy, 4);
    EXPECT_FLOAT_EQ(childCopy.position().y, 4);
    // The original child stays at 0, because it has no keys in sequence 1, and playing the copy
    // does not advance the original's time either.
    EXPECT_FLOAT_EQ(child.position().y, 0);
    EXPECT_FLOAT_EQ(root.animator->time(), 3);

    // Copying an animated child alone leaves the objects outside it behind.
    Object& other = pivot();
    // This list reaches outside the child's own subtree. Copying the child alone gives `other` no
    // counterpart, so its slot becomes null, and playing has to pass over it.
    Object* list[] = {&child, &other};
    child.animator = std::make_unique<Animator>(list, 1);
    Object& lone = *world.copy(child, nullptr)->getObject();
    EXPECT_EQ(lone.animator->object(0), &lone);
    EXPECT_EQ(lone.animator->object(1), nullptr);
    lone.animator->animate(1, 1, 0, 0);
    lone.animate(1);
}

TEST_F(Animated, AFreedObjectIsLeftOut) {
    Object& root = pivot();
    Object& child = pivot(&root);
    root.pendingAnimation.setPositionKey(0, {0, 0, 0});
    root.pendingAnimation.setPositionKey(10, {10, 0, 0});
    child.pendingAnimation.setPositionKey(0, {1, 1, 1});
    root.animator = std::make_unique<Animator>(root, 10);
    // The child is freed in the middle of a transition, when the Animator still refers to it. Its
    // slot must turn null and stay in place, so the root's index and keys are unaffected.
    root.animator->animate(1, 1, 0, 2);
    world.free(child);
    EXPECT_EQ(root.animator->object(1), nullptr);
    run(root, 4);  // two to blend, two to play
    // The update that ends the blend also advances the time, so the second, third and fourth
    // updates each add 1 and x is 3.
    EXPECT_FLOAT_EQ(root.position().x, 3);
    // An animator that outlives its owner's children, and an owner freed with its animator.
    Object& other = pivot();
    Object* list[] = {&other, &root};
    other.animator = std::make_unique<Animator>(list, 1);
    // Frees the root together with its own Animator while another Animator still lists it; the
    // later play must skip the null slot.
    world.free(root);
    other.animator->animate(1, 1, 0, 0);
    run(other, 2);
    world.free(other);
}

}  // namespace
}  // namespace vexil::engine3d
