/*
 * Checks the entity tree: how local poses combine into world transforms, how moves, turns and
 * reparenting change them, and what the world's registry and object list hold as subtrees are
 * copied, hidden, shown and freed. Each test builds its tree through the fixture's pivot(), which
 * adds an entity to a fresh world under an optional parent and then sets its local pose. Expected
 * values are worked out by hand from the conventions the tests pin down: a yaw of 90 degrees
 * carries +z to -x and +x to +z, and a pitch of 90 carries +z to -y.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine3d/entity/Motion.h"
#include "engine3d/entity/TForm.h"
#include "engine3d/entity/World.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"
#include "tests/support/VectorExpect.h"

namespace vexil::engine3d {
namespace {

// The tolerance is absolute, so it loosens in relative terms for small values and tightens for
// large ones.
void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    test::expectNear(actual, expected, tolerance);
}

Quat angles(float pitch, float yaw, float roll) {
    return Quat::fromAngles(radians(pitch), radians(yaw), radians(roll));
}

// A pose: position, rotation in degrees, scale.
struct Pose {
    // The defaults make an empty pose the identity, so a case states only what differs: {{1, 0,
    // 0}} is a position with no turn and a scale of 1.
    Pose(Vector position = {}, Vector degrees = {}, Vector scale = {1, 1, 1})
        : position(position), degrees(degrees), scale(scale) {}
    Vector position;
    Vector degrees;  // pitch, yaw, roll
    Vector scale;
};

class Scene : public testing::Test {
protected:
    // The pose is set after the entity is parented, so it is read in the parent's space. The world
    // keeps the entity; the reference is good until that entity or one above it is freed.
    Entity& pivot(Entity* parent = nullptr, const Pose& pose = {}) {
        Entity& e = world.add(std::make_unique<Pivot>(), parent);
        e.setPosition(pose.position);
        e.setRotation(angles(pose.degrees.x, pose.degrees.y, pose.degrees.z));
        e.setScale(pose.scale);
        return e;
    }

    // Declared before world, which is built on it: members are destroyed in reverse order, so the
    // registry outlives the world that refers to it.
    EntityRegistry live;
    World world{live};
};

// A point goes through the child's scale, turn and position, then the parent's. In the last case
// (1, 0, 0) is scaled to (3, 0, 0) and moved to (3, 0, 1); the parent's yaw of -90 makes that (1,
// 0, -3), and its position lifts it to (1, 1, -3).
TEST_F(Scene, ChildrenComposeTheirParentsTransforms) {
    struct Case {
        const char* what;
        Pose parent, child;
        Vector local, world;  // a point in the child's space and where it lands
        Vector forward;       // the child's world k axis
    } cases[] = {
        {"yawed parent carries the child", {{10, 0, 0}, {0, 90, 0}}, {{0, 0, 5}}, {0, 0, 0}, {5, 0, 0}, {-1, 0, 0}},
        {"turns compose parent first", {{}, {90, 0, 0}}, {{}, {0, 90, 0}}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}},
        {"scale is inherited", {{}, {}, {2, 2, 2}}, {{1, 0, 0}}, {0, 1, 0}, {2, 2, 0}, {0, 0, 2}},
        {"child scale acts before the parent's turn",
         {{0, 1, 0}, {0, -90, 0}},
         {{0, 0, 1}, {}, {3, 1, 1}},
         {1, 0, 0},
         {1, 1, -3},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity& parent = pivot(nullptr, c.parent);
        Entity& child = pivot(&parent, c.child);
        expectNear(child.worldTransform() * c.local, c.world);
        // The k axis carries the scale, so under a parent scaled by 2 it is (0, 0, 2). The
        // quaternion holds no scale, hence the normalizing in the comparison below.
        expectNear(child.worldTransform().m.k, c.forward);
        // The world rotation read from quaternions agrees with the matrices.
        expectNear(child.worldRotation().rotate({0, 0, 1}), c.forward.normalized());
    }
}

// Reading a world position between changes fills the cache, so each later read shows whether a
// change higher up made it stale. After the middle's yaw the leaf's offset (0, 0, 1) becomes (-1,
// 0, 0), giving (4, 0, 1); doubling the root's scale doubles both offsets from x = 5, giving (3,
// 0, 2).
TEST_F(Scene, CachedWorldTransformsFollowChangesAbove) {
    Entity& root = pivot();
    Entity& middle = pivot(&root, {{0, 0, 1}});
    Entity& leaf = pivot(&middle, {{0, 0, 1}});
    expectNear(leaf.worldPosition(), {0, 0, 2});
    root.setPosition({5, 0, 0});
    expectNear(leaf.worldPosition(), {5, 0, 2});
    middle.setRotation(angles(0, 90, 0));
    expectNear(leaf.worldPosition(), {4, 0, 1});
    root.setScale({2, 2, 2});
    expectNear(middle.worldPosition(), {5, 0, 2});
    expectNear(leaf.worldPosition(), {3, 0, 2});
    // Entity::setParent keeps the local values: the leaf's own (0, 0, 1), doubled by the root, now
    // lands at (5, 0, 2).
    leaf.setParent(&root);
    expectNear(leaf.worldPosition(), {5, 0, 2});
}

TEST_F(Scene, WorldSettersWorkThroughTheParent) {
    Entity& parent = pivot(nullptr, {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}});
    Entity& child = pivot(&parent);
    // The target is 4 along world z from the parent. Undoing the yaw turns that into 4 along x,
    // and undoing the scale of 2 leaves a local (2, 0, 0).
    child.setWorldPosition({1, 2, 7});
    expectNear(child.position(), {2, 0, 0});
    expectNear(child.worldPosition(), {1, 2, 7});
    child.setWorldScale({1, 1, 1});
    expectNear(child.scale(), {0.5f, 0.5f, 0.5f});
    // Yaws about the same axis add up, so a world yaw of 30 under a parent at 90 needs a local yaw
    // of -60.
    child.setWorldRotation(angles(0, 30, 0));
    EXPECT_NEAR(degrees(child.rotation().yaw()), -60, 1e-3);
    EXPECT_NEAR(degrees(child.worldRotation().yaw()), 30, 1e-3);
    // With true the step is in world units and y goes from 2 to 3. With false it is in the
    // parent's space, where the scale of 2 makes one unit two, so y goes from 3 to 5.
    translateEntity(child, {0, 1, 0}, true);
    expectNear(child.worldPosition(), {1, 3, 7});
    translateEntity(child, {0, 1, 0}, false);
    expectNear(child.worldPosition(), {1, 5, 7});
}

TEST_F(Scene, ReparentingKeepsTheWorldTransformOrTheLocalValues) {
    Entity& newParent = pivot(nullptr, {{1, 0, 0}, {0, 90, 0}, {2, 2, 2}});
    Entity& e = pivot(nullptr, {{5, 5, 5}, {0, 30, 0}});
    world.setParent(e, &newParent, true);
    expectNear(e.worldPosition(), {5, 5, 5});
    EXPECT_NEAR(degrees(e.worldRotation().yaw()), 30, 1e-3);
    expectNear(e.worldScale(), {1, 1, 1});

    Entity& other = pivot(nullptr, {{5, 5, 5}});
    // With false the local (5, 5, 5) stays and the world position jumps: scaled to (10, 10, 10),
    // yawed to (-10, 10, 10), then offset by x = 1 to (-9, 10, 10). Detaching with true afterwards
    // keeps that place.
    world.setParent(other, &newParent, false);
    expectNear(other.position(), {5, 5, 5});
    expectNear(other.worldPosition(), {-9, 10, 10});
    world.setParent(other, nullptr, true);
    expectNear(other.worldPosition(), {-9, 10, 10});
}

TEST_F(Scene, MovingAndTurning) {
    Entity& e = pivot(nullptr, {{}, {0, 90, 0}});
    moveEntity(e, {0, 0, 1});
    expectNear(e.position(), {-1, 0, 0});
    // The entity's scale does not stretch its moves.
    e.setScale({3, 3, 3});
    moveEntity(e, {0, 0, 1});
    expectNear(e.position(), {-2, 0, 0});

    Entity& spinner = pivot(nullptr, {{}, {20, 15, 0}});
    Quat start = spinner.rotation();
    // 36 turns of 10 degrees make a full circle. A quaternion and its negation are the same
    // rotation, and a full circle may end on either, so the check takes the absolute value of the
    // dot product.
    for (int n = 0; n < 36; ++n) turnEntity(spinner, angles(0, 10, 0), false);
    EXPECT_NEAR(std::fabs(spinner.rotation().dot(start)), 1, 1e-5);

    // Local turns are about the entity's own axes, global ones about the world's.
    Entity& local = pivot(nullptr, {{}, {0, 90, 0}});
    turnEntity(local, angles(90, 0, 0), false);
    expectNear(local.worldTransform().m.k, {0, -1, 0});
    expectNear(local.worldTransform().m.i, {0, 0, 1});
    Entity& global = pivot(nullptr, {{}, {0, 90, 0}});
    turnEntity(global, angles(90, 0, 0), true);
    expectNear(global.worldTransform().m.k, {-1, 0, 0});
    expectNear(global.worldTransform().m.i, {0, -1, 0});
}

TEST_F(Scene, PointingAndAligning) {
    struct Case {
        Vector target;
        float pitch, yaw;
    } cases[] = {{{1, 0, 1}, 0, -45}, {{0, -1, 1}, 45, 0}, {{-3, 0, 0}, 0, 90}, {{0, 0, -1}, 0, 180}};
    // Each entity starts from an unrelated rotation to show that pointing replaces it entirely,
    // roll included. Positive pitch looks down, so the target (0, -1, 1) gives 45. The yaw
    // difference is wrapped because 180 and -180 are the same heading.
    for (const Case& c : cases) {
        Entity& e = pivot(nullptr, {{0, 0, 0}, {10, 20, 30}});
        pointEntity(e, c.target, radians(15));
        EXPECT_NEAR(degrees(e.worldRotation().pitch()), c.pitch, 1e-3);
        EXPECT_NEAR(std::fabs(degrees(wrapAngle(e.worldRotation().yaw() - radians(c.yaw)))), 0, 1e-3);
        EXPECT_NEAR(degrees(e.worldRotation().roll()), 15, 1e-3);
        expectNear(e.worldTransform().m.k, c.target.normalized());
    }

    Entity& e = pivot(nullptr, {{}, {0, 0, 0}});
    // The third argument picks the axis to align (1 for i, 2 for j, 3 for k) and the last one how
    // much of the turn to make. The vector need not be of unit length.
    alignToVector(e, {1, 0, 0}, 3, 0.5f);  // half way: 45 degrees
    expectNear(e.worldTransform().m.k, Vector(1, 0, 1).normalized());
    alignToVector(e, {2, 0, 0}, 3, 1);
    expectNear(e.worldTransform().m.k, {1, 0, 0});
    alignToVector(e, {0, 5, 0}, 1, 1);
    expectNear(e.worldTransform().m.i, {0, 1, 0});

    // Pointing away turns about the next axis; nothing to do leaves the rotation as it was.
    Entity& away = pivot(nullptr, {{}, {0, 0, 0}});
    // Opposite vectors leave the turning axis undefined. For k the half turn is made about i, so j
    // flips along with k.
    alignToVector(away, {0, 0, -1}, 3, 1);
    expectNear(away.worldTransform().m.k, {0, 0, -1});
    expectNear(away.worldTransform().m.j, {0, -1, 0});
    Entity& still = pivot(nullptr, {{}, {10, 20, 30}});
    Quat before = still.rotation();
    // A zero vector gives no direction, and the second call asks for one that j already has. Both
    // compare exactly, since even a tiny rounding change would let a repeated call drift.
    alignToVector(still, {0, 0, 0}, 2, 1);
    EXPECT_EQ(still.rotation(), before);
    alignToVector(still, still.worldTransform().m.j * 3, 2, 1);
    EXPECT_EQ(still.rotation(), before);
}

TEST_F(Scene, TFormCarriesBetweenTwoTransformedEntities) {
    Entity& source = pivot(nullptr, {{1, 2, 3}, {0, 90, 0}});
    Entity& dest = pivot(nullptr, {{0, 0, 10}, {}, {2, 2, 2}});
    // A null entity stands for world space. Here (0, 0, 1) goes out to world (0, 2, 3), is (0, 2,
    // -7) from dest, and halves to (0, 1, -3.5).
    expectNear(tformPoint({0, 0, 1}, &source, &dest), {0, 1, -3.5f});
    expectNear(tformPoint({0, 0, 1}, &source, nullptr), {0, 2, 3});
    expectNear(tformPoint({0, 0, 10}, nullptr, &dest), {0, 0, 0});
    // Vectors ignore positions but keep scale, so the result is half a unit long; normals come
    // back at unit length.
    expectNear(tformVector({0, 0, 1}, &source, &dest), {-0.5f, 0, 0});
    expectNear(tformNormal({0, 0, 1}, &source, &dest), {-1, 0, 0});
    // A normal survives a squash: it stays square to the surface.
    Entity& squashed = pivot(nullptr, {{}, {}, {1, 0.5f, 1}});
    // Halving y turns the surface direction (1, -1, 0) into (1, -0.5, 0). The normal must go the
    // other way, towards (1, 2, 0), for the dot product to remain 1 - 1 = 0. The zero normal below
    // stays zero instead of being divided by its length.
    Vector n = tformNormal(Vector(1, 1, 0).normalized(), &squashed, nullptr);
    Vector surface = tformVector({1, -1, 0}, &squashed, nullptr);
    EXPECT_NEAR(n.dot(surface), 0, 1e-6);
    EXPECT_NEAR(n.length(), 1, 1e-6);
    expectNear(tformNormal({0, 0, 0}, &squashed, nullptr), {0, 0, 0});
}

TEST_F(Scene, DeltaAnglesWrap) {
    Entity& source = pivot();
    Entity& target = pivot(nullptr, {{-1, 0, 1}});
    EXPECT_NEAR(degrees(deltaYaw(source, target)), 45, 1e-3);
    EXPECT_NEAR(degrees(deltaPitch(source, target)), 0, 1e-3);
    source.setRotation(angles(0, 90, 0));
    target.setPosition({1, 0, 0});
    // The target lies at yaw -90 and the source faces 90, so the difference is exactly half a
    // turn, reported as -180 and not 180.
    EXPECT_NEAR(degrees(deltaYaw(source, target)), -180, 1e-3);
    target.setPosition({-1, -1, 0});
    EXPECT_NEAR(degrees(deltaPitch(source, target)), 45, 1e-3);
}

TEST_F(Scene, TreeQueriesAndRejectedLoops) {
    Entity& root = pivot();
    Entity& a = pivot(&root);
    Entity& b = pivot(&root);
    Entity& a1 = pivot(&a);
    root.setName("root");
    a1.setName("leaf");
    b.setName("leaf");
    // The search includes the entity it starts from and matches case. It reaches a1 below the
    // first child before b, although b is nearer the root.
    EXPECT_EQ(root.findChild("root"), &root);
    EXPECT_EQ(root.findChild("leaf"), &a1);  // depth first, in child order
    EXPECT_EQ(root.findChild("Leaf"), nullptr);
    EXPECT_EQ(root.children(), (std::vector<Entity*>{&a, &b}));
    world.setParent(a, &root, true);  // already its parent: nothing moves
    EXPECT_EQ(root.children(), (std::vector<Entity*>{&a, &b}));
    // Detaching and attaching again puts a at the end of the child list, unlike the call above,
    // which keeps its place.
    world.setParent(a, nullptr, true);
    world.setParent(a, &root, true);
    EXPECT_EQ(root.children(), (std::vector<Entity*>{&b, &a}));
    // An entity cannot go below itself or its own descendant. The throw comes before the tree is
    // changed, so root still has no parent.
    EXPECT_THROW(root.setParent(&a1), std::logic_error);
    EXPECT_THROW(root.setParent(&root), std::logic_error);
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(Scene, FreeingAParentFreesAndUnregistersTheSubtree) {
    Entity& root = pivot();
    Entity& child = pivot(&root);
    pivot(&child);
    Entity& other = pivot();
    uint32_t childHandle = child.handle();
    EXPECT_EQ(live.size(), 4u);
    EXPECT_EQ(world.objects().size(), 4u);
    // The listener is inside the freed subtree, not its root, so the world has to drop the pointer
    // for descendants too.
    world.currentListener = &child;
    world.free(root);
    EXPECT_EQ(live.size(), 1u);
    EXPECT_EQ(live.find(childHandle), nullptr);
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.currentListener, nullptr);
    // A new entity never reuses a handle.
    EXPECT_GT(pivot().handle(), other.handle());
}

TEST_F(Scene, CopiesAreDeepAndRegistered) {
    Entity& root = pivot(nullptr, {{1, 2, 3}, {0, 45, 0}});
    root.setName("root");
    Entity& first = pivot(&root, {{0, 0, 1}});
    first.setName("first");
    pivot(&first).setName("grandchild");
    pivot(&root).setName("second");
    root.getObject()->collisionRadius = 4;
    // The copy goes under a descendant of its own source. It must hold only the four entities
    // present beforehand, making eight in all, and not take in itself as it grows.
    Entity* copy = world.copy(root, &first);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &first);
    EXPECT_EQ(live.size(), 8u);
    EXPECT_EQ(copy->name(), "root");
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->children()[0]->name(), "first");
    EXPECT_EQ(copy->children()[1]->name(), "second");
    EXPECT_EQ(copy->findChild("grandchild")->parent(), copy->children()[0]);
    EXPECT_NE(copy->children()[0]->handle(), 0u);
    EXPECT_EQ(copy->getObject()->collisionRadius, 4);
    expectNear(copy->position(), {1, 2, 3});
    // Parented to the argument, not to the original's parent: it moved with `first`.
    expectNear(copy->worldPosition(), first.worldTransform() * Vector(1, 2, 3));
    world.free(*copy);
    EXPECT_EQ(live.size(), 4u);
    EXPECT_EQ(first.children().size(), 1u);
}

TEST_F(Scene, ChainsAndFansOfAHundredThousandEntities) {
    // Every walk keeps its own stack and parenting a new entity costs nothing, so trees far
    // deeper than any call stack build, move, copy, hide and free in linear time.
    constexpr int kCount = 100000;
    for (bool chain : {true, false}) {
        SCOPED_TRACE(chain ? "chain" : "fan");
        Entity& root = pivot();
        Entity* last = &root;
        for (int i = 0; i < kCount; ++i) {
            Entity& next = pivot(chain ? last : &root, {{0, 0, 1}, {}, {1, 1, 1}});
            next.setRotation(angles(0, 0, 0));
            last = &next;
        }
        last->setName("last");
        EXPECT_EQ(root.findChild("last"), last);
        // Exact comparison is possible because whole numbers up to 100000 are exact in a float.
        EXPECT_EQ(last->worldPosition(), (Vector{0, 0, chain ? float(kCount) : 1}));
        EXPECT_EQ(last->worldScale(), (Vector{1, 1, 1}));
        root.setPosition({5, 0, 0});  // stales the whole tree at once
        EXPECT_EQ(last->worldPosition().x, 5);
        EXPECT_THROW(root.setParent(last), std::logic_error);
        Entity *first = nullptr, *final = nullptr;
        int visited = 0;
        root.forEachPostOrder([&](Entity& e) {
            if (!first) first = &e;
            final = &e;
            ++visited;
        });
        EXPECT_EQ(visited, kCount + 1);
        // Post-order visits children before parents: a chain starts at its deepest entity, a fan
        // at its first child, and both finish at the root.
        EXPECT_EQ(first, chain ? last : root.children()[0]);
        EXPECT_EQ(final, &root);

        Entity* copy = world.copy(root, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(live.size(), size_t(2 * (kCount + 1)));
        EXPECT_EQ(copy->findChild("last")->worldPosition(), last->worldPosition());
        world.hide(root);
        EXPECT_EQ(world.objects().size(), size_t(kCount + 1));
        world.free(root);
        world.free(*copy);
        EXPECT_EQ(live.size(), 0u);
        EXPECT_EQ(world.objects().size(), 0u);
    }
    // A chain built from the bottom up: each new entity becomes the parent of the chain so far.
    auto top = std::make_unique<Pivot>();
    for (int i = 0; i < kCount; ++i) {
        auto above = std::make_unique<Pivot>();
        // release() gives up the node before it is parented, so top and the new parent never both
        // own it. Resetting top at the end then frees the whole chain from its head.
        top.release()->setParent(above.get());
        top = std::move(above);
    }
    top.reset();
}

TEST_F(Scene, HidingAndShowingWholeSubtrees) {
    Entity& parent = pivot();
    Entity& child = pivot(&parent);
    Entity& grandchild = pivot(&child);
    world.hide(child);
    EXPECT_FALSE(grandchild.inWorld());
    EXPECT_EQ(world.objects().size(), 1u);
    world.hide(parent);
    EXPECT_EQ(world.objects().size(), 0u);
    // Showing a parent brings back its whole subtree, including the child that had been hidden on
    // its own beforehand.
    world.show(parent);
    EXPECT_TRUE(child.inWorld());
    EXPECT_TRUE(grandchild.inWorld());
    EXPECT_EQ(world.objects().size(), 3u);
    // Shown in order, parents first.
    std::vector<Object*> order(world.objects().begin(), world.objects().end());
    EXPECT_EQ(order, (std::vector<Object*>{parent.getObject(), child.getObject(), grandchild.getObject()}));
}

TEST_F(Scene, ShowingAnObjectResetsItsPast) {
    Entity& e = pivot(nullptr, {{1, 1, 1}});
    Object& object = *e.getObject();
    object.velocity = {1, 2, 3};
    world.hide(e);
    e.setPosition({4, 4, 4});
    // Velocity is cleared and the previous transform is taken from the current place, so the move
    // from (1, 1, 1) made while hidden does not count as motion.
    world.show(e);
    EXPECT_EQ(object.velocity, Vector());
    expectNear(object.previousWorld.v, {4, 4, 4});
}

TEST_F(Scene, LocalTransformRoundTrip) {
    Entity& e = pivot();
    Transform t = Transform::of({1, 2, 3}, angles(30, -60, 10), {2, 3, 4});
    // The matrix has to be split back into position, rotation and scale; unequal scales and three
    // nonzero angles would expose any mix-up between axes.
    e.setLocalTransform(t);
    expectNear(e.scale(), {2, 3, 4});
    expectNear(e.position(), {1, 2, 3});
    EXPECT_NEAR(degrees(e.rotation().pitch()), 30, 1e-3);
    EXPECT_NEAR(degrees(e.rotation().yaw()), -60, 1e-3);
    EXPECT_NEAR(degrees(e.rotation().roll()), 10, 1e-3);
}

}  // namespace
}  // namespace vexil::engine3d
