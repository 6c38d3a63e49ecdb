// MD2 models: the pose shown through a transition, and copies sharing the file's data.
#include <gtest/gtest.h>

#include "engine3d/kinds/MD2Model.h"
#include "engine3d/loaders/Md2Mesh.h"

using namespace vexil::engine3d;

namespace {

// One vertex moving from file (0, 0, 0) in frame 0 to (8, 8, 8) in frame 1 and (16, 16, 16) in frame 2.
std::shared_ptr<const Md2Mesh> threeFrames() {
    Md2File f;
    f.skinWidth = f.skinHeight = 1;
    f.vertexCount = 1;
    f.texCoords = {{0, 0}};
    f.triangles = {{{0, 0, 0}, {0, 0, 0}}};
    for (uint8_t p : {0, 8, 16}) f.frames.push_back({{1, 1, 1}, {0, 0, 0}, "f", {{{p, p, p}, 0}}});
    return std::make_shared<const Md2Mesh>(*buildMd2Mesh(f));
}

float shownX(const MD2Model& m) {
    Vector position, normal;
    m.pose({&position, 1}, {&normal, 1});
    return position.x;
}

TEST(MD2Model, TransitionBlendsFromThePoseShownTowardsTheNewFrame) {
    MD2Model m(threeFrames());
    m.animateMd2(Md2Animation::kLoop, 0.5f, 0, 2, 0);
    m.animate(1);  // time 0.5: halfway from frame 0 to frame 1
    EXPECT_FLOAT_EQ(shownX(m), 4);
    // Into the still frame 2 over four updates.
    m.animateMd2(Md2Animation::kLoop, 0, 2, 2, 4);
    EXPECT_FLOAT_EQ(shownX(m), 4);
    m.animate(1);
    EXPECT_FLOAT_EQ(shownX(m), 7);  // a quarter of the way from 4 to 16
    m.animate(1);
    m.animate(1);
    EXPECT_TRUE(m.animation().animating());
    m.animate(1);
    EXPECT_FALSE(m.animation().animating());
    EXPECT_FLOAT_EQ(shownX(m), 16);
    // A transition started during another starts from the blended pose shown then.
    m.animateMd2(Md2Animation::kLoop, 0, 0, 0, 2);
    m.animate(1);  // halfway: 8
    m.animateMd2(Md2Animation::kLoop, 0, 1, 1, 2);
    EXPECT_FLOAT_EQ(shownX(m), 8);
}

TEST(MD2Model, CopiesShareTheFileDataUntilTheLastIsFreed) {
    auto data = threeFrames();
    std::weak_ptr<const Md2Mesh> watch = data;
    auto original = std::make_unique<MD2Model>(std::move(data));
    original->animateMd2(Md2Animation::kOneShot, 1, 0, 2, 0);
    auto copy = original->clone();
    auto* md2 = copy->getModel()->getMD2Model();
    ASSERT_NE(md2, nullptr);
    EXPECT_EQ(&md2->mesh(), &original->mesh());
    original.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(md2->mesh().frameCount(), 3);
    copy.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
