// Sprites without a GPU: the shared buffer's slots as sprites come, are copied and go, and the
// slots an emitting object keeps its channels in.
#include <gtest/gtest.h>

#include "engine3d/entity/World.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/kinds/Sprite.h"
#include "engine3d/kinds/SpriteBuffer.h"

namespace vexil::engine3d {
namespace {

TEST(SpriteBufferTest, RefillsBy256AndIsReleasedWithTheLastSprite) {
    EntityRegistry live;
    World world{live};
    SpriteBuffer& buffer = spriteBuffer();
    std::vector<Entity*> sprites;
    for (int n = 0; n < 256; ++n) sprites.push_back(&world.add(std::make_unique<Sprite>(), nullptr));
    ASSERT_NE(buffer.buffer(), nullptr);
    EXPECT_EQ(buffer.buffer()->vertexCount(), 256u * 4);
    EXPECT_EQ(buffer.buffer()->triangleCount(), 256u * 2);

    // The 257th (here a copy) makes the buffer anew for 512 slots; each sprite keeps its own.
    Entity* copy = world.copy(*sprites[10], nullptr);
    ASSERT_NE(copy, nullptr);
    Sprite& copied = *copy->getModel()->getSprite();
    EXPECT_EQ(copied.slot(), 256);
    EXPECT_EQ(buffer.buffer()->vertexCount(), 512u * 4);
    EXPECT_EQ(buffer.buffer()->triangleCount(), 512u * 2);

    // A freed slot is the next one handed out.
    const int freed = sprites[3]->getModel()->getSprite()->slot();
    world.free(*sprites[3]);
    EXPECT_EQ(world.add(std::make_unique<Sprite>(), nullptr).getModel()->getSprite()->slot(), freed);

    world.clear();
    EXPECT_EQ(buffer.buffer(), nullptr);
    EXPECT_EQ(buffer.slotsInUse(), 0);
    Sprite& first = static_cast<Sprite&>(world.add(std::make_unique<Sprite>(), nullptr));
    EXPECT_EQ(first.slot(), 0);  // numbering starts again
    EXPECT_EQ(buffer.buffer()->vertexCount(), 256u * 4);
}

TEST(SpriteBufferTest, ACopyKeepsTheSpritesSettingsAndFullBright) {
    EntityRegistry live;
    World world{live};
    Sprite& sprite = static_cast<Sprite&>(world.add(std::make_unique<Sprite>(), nullptr));
    EXPECT_EQ(sprite.brush.record().render.fx, graphics::texture::fx::kFullBright);
    sprite.handleX = 1;
    sprite.angle = 0.5f;
    sprite.scaleY = 3;
    sprite.viewMode = Sprite::kUpright;
    Sprite& copy = *world.copy(sprite, nullptr)->getModel()->getSprite();
    EXPECT_NE(copy.slot(), sprite.slot());
    EXPECT_EQ(copy.handleX, 1);
    EXPECT_EQ(copy.angle, 0.5f);
    EXPECT_EQ(copy.scaleY, 3);
    EXPECT_EQ(copy.viewMode, Sprite::kUpright);
}

TEST(EmittedChannelsTest, AChannelIsKeptOnceAndTakesTheFirstFreeSlot) {
    Pivot pivot;
    pivot.emitting(7);
    pivot.emitting(8);
    pivot.emitting(7);
    EXPECT_EQ(pivot.emittedChannels, (std::vector<uint32_t>{7, 8}));
    // Without an audio driver no channel plays: rendering frees every slot.
    pivot.beginRender(1);
    EXPECT_EQ(pivot.emittedChannels, (std::vector<uint32_t>{0, 0}));
    pivot.emitting(9);
    EXPECT_EQ(pivot.emittedChannels, (std::vector<uint32_t>{9, 0}));
}

}  // namespace
}  // namespace vexil::engine3d
