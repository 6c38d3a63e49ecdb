// Sprites and planes rendered through the render pass on the window's GL context: which way each
// view mode turns a sprite, its handle, roll and scale, sprites moving in the shared buffer,
// sprites in a mirror, and the plane's horizon.
#include "engine3d/geom/Quat.h"
#include "engine3d/kinds/Mirror.h"
#include "engine3d/kinds/Plane.h"
#include "engine3d/kinds/Sprite.h"
#include "tests/unit/RenderImageFixture.h"

namespace vexil::engine3d {
namespace {

namespace fx = graphics::texture::fx;
constexpr float kDegrees = 0.017453292f;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0;

Quat angles(float pitch, float yaw, float roll) {
    return Quat::fromAngles(pitch * kDegrees, yaw * kDegrees, roll * kDegrees);
}

class SpriteAndPlaneImageTest : public test::RenderImageFixture {
protected:
    Sprite& sprite(const Vector& at, int mode, float scale = 1) {
        Sprite& s = add<Sprite>();
        s.setPosition(at);
        s.viewMode = mode;
        s.scaleX = s.scaleY = scale;
        s.brush.setColor(1, 0, 0);
        return s;
    }
    PlaneModel& plane(int segments) {
        PlaneModel& p = add<PlaneModel>(segments);
        p.brush.setColor(0, 1, 0);
        p.brush.setFx(fx::kFullBright);
        return p;
    }
    // The pixel `dx`, `dy` from the middle of the view.
    uint32_t offCentre(int dx, int dy) { return pixel(32 + dx, 24 + dy); }
};

TEST_F(SpriteAndPlaneImageTest, EachViewModeTurnsTheQuadItsWay) {
    // A 4 x 4 sprite 4 ahead of the camera spans 16 pixels each way from the middle.
    struct Case {
        const char* what;
        int mode;
        Quat spriteRotation;
        int spriteFx;
        Vector cameraAt;
        Quat cameraRotation;
        int dx, dy;  // where to look, from the middle
        uint32_t seen;
    } cases[] = {
        {"fixed, turned away, still faces the screen", 1, angles(0, 180, 0), fx::kFullBright, {}, {}, 0, 0, kRed},
        {"free, turned away, shows its culled back", 2, angles(0, 180, 0), fx::kFullBright, {}, {}, 0, 0, kBlack},
        {"free, turned away, double-sided",
         2,
         angles(0, 180, 0),
         fx::kFullBright | fx::kDoubleSided,
         {},
         {},
         0,
         0,
         kRed},
        {"free, facing", 2, {}, fx::kFullBright, {}, {}, 0, 0, kRed},
        // A rolled camera: the fixed quad rolls with the screen, the upright one keeps its up and
        // shows as a diamond, whose corner the screen-square's corner lies outside.
        {"fixed, camera rolled", 1, {}, fx::kFullBright, {}, angles(0, 0, 45), 13, -13, kRed},
        {"upright, camera rolled", 3, {}, fx::kFullBright, {}, angles(0, 0, 45), 13, -13, kBlack},
        {"upright, camera rolled, middle", 3, {}, fx::kFullBright, {}, angles(0, 0, 45), 0, 0, kRed},
        // From the side: the yaw-facing quad turns toward the camera, the free one is edge-on.
        {"yaw-facing, seen from the side", 4, {}, fx::kFullBright, {4, 0, 4}, angles(0, 90, 0), 0, 0, kRed},
        {"free, seen from the side", 2, {}, fx::kFullBright, {4, 0, 4}, angles(0, 90, 0), 0, 0, kBlack},
        // From above at 45 degrees: the fixed quad faces the camera, the yaw-facing one stays
        // standing and ends nearer the middle below it.
        {"fixed, seen from above", 1, {}, fx::kFullBright, {0, 4, 0}, angles(45, 0, 0), 0, 9, kRed},
        {"yaw-facing, seen from above", 4, {}, fx::kFullBright, {0, 4, 0}, angles(45, 0, 0), 0, 9, kBlack},
    };
    Sprite& s = sprite({0, 0, 4}, 1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.viewMode = c.mode;
        s.setRotation(c.spriteRotation);
        s.brush.setFx(c.spriteFx);
        s.brushChanged = true;
        camera->setPosition(c.cameraAt);
        camera->setRotation(c.cameraRotation);
        render();
        EXPECT_EQ(offCentre(c.dx, c.dy), c.seen);
    }
}

TEST_F(SpriteAndPlaneImageTest, HandleRollAndScalePlaceTheQuad) {
    Sprite& s = sprite({0, 0, 4}, 1);
    s.handleX = s.handleY = 1;  // the top-right corner at the position
    render();
    EXPECT_EQ(pixelAt({-1, -1, 4}), kRed);
    EXPECT_EQ(pixelAt({1, 1, 4}), kBlack);
    EXPECT_EQ(pixelAt({-1, 1, 4}), kBlack);

    // A flat bar across stands up when rolled a quarter turn.
    s.handleX = s.handleY = 0;
    s.scaleX = 2;
    s.scaleY = 0.25f;
    render();
    EXPECT_EQ(pixelAt({1.5f, 0, 4}), kRed);
    EXPECT_EQ(pixelAt({0, 1.5f, 4}), kBlack);
    s.angle = 90 * kDegrees;
    render();
    EXPECT_EQ(pixelAt({1.5f, 0, 4}), kBlack);
    EXPECT_EQ(pixelAt({0, 1.5f, 4}), kRed);
}

TEST_F(SpriteAndPlaneImageTest, SpritesSharingTheBufferDrawWhereTheyAreAfterEitherMoves) {
    // Slots 0 and 1 of the one sprite buffer; a move sends only the moved slot onwards.
    Sprite& first = sprite({-2, 0, 10}, Sprite::kFixed);
    Sprite& second = sprite({2, 0, 10}, Sprite::kFixed);
    render();
    EXPECT_EQ(pixelAt({-2, 0, 10}), kRed);
    EXPECT_EQ(pixelAt({2, 0, 10}), kRed);

    second.setPosition({2, 3, 10});
    render();
    EXPECT_EQ(pixelAt({-2, 0, 10}), kRed);
    EXPECT_EQ(pixelAt({2, 0, 10}), kBlack);
    EXPECT_EQ(pixelAt({2, 3, 10}), kRed);

    first.setPosition({-2, -3, 10});
    render();
    EXPECT_EQ(pixelAt({-2, 0, 10}), kBlack);
    EXPECT_EQ(pixelAt({-2, -3, 10}), kRed);
    EXPECT_EQ(pixelAt({2, 3, 10}), kRed);
}

TEST_F(SpriteAndPlaneImageTest, SpritesShowTheirFrontsInAMirror) {
    camera->setPosition({0, 1, 0});
    add<Mirror>();  // the plane y = 0
    sprite({-2, 3, 10}, Sprite::kFixed);
    sprite({2, 3, 10}, Sprite::kFree);
    render();
    for (float x : {-2.f, 2.f}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixelAt({x, 3, 10}), kRed);
        EXPECT_EQ(pixelAt({x, -3, 10}), kRed);  // the reflection
        EXPECT_EQ(pixelAt({x, -1, 10}), kBlack);
    }
}

TEST_F(SpriteAndPlaneImageTest, APlaneReachesTheHorizonAndOnlyFromAbove) {
    camera->setPosition({0, 1, 0});
    PlaneModel& ground = plane(1);
    render();
    for (int x : {2, 32, 61}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x, 28), kGreen);
        EXPECT_EQ(pixel(x, 46), kGreen);
        EXPECT_EQ(pixel(x, 20), kBlack);
    }
    // Rolled, the horizon runs down to the right: 16 pixels up at the left edge, down at the right.
    camera->setRotation(angles(0, 0, 30));
    render();
    EXPECT_EQ(pixel(4, 30), kGreen);
    EXPECT_EQ(pixel(60, 30), kBlack);
    EXPECT_EQ(pixel(60, 46), kGreen);

    // From below the plane draws nothing; a finer grid covers the same ground.
    camera->setRotation({});
    camera->setPosition({0, -1, 0});
    render();
    EXPECT_EQ(pixel(32, 28), kBlack);
    EXPECT_EQ(pixel(32, 20), kBlack);
    world->free(ground);
    plane(16);
    camera->setPosition({0, 1, 0});
    camera->setRotation(angles(0, 0, 30));
    render();
    EXPECT_EQ(pixel(4, 30), kGreen);
    EXPECT_EQ(pixel(60, 30), kBlack);
    EXPECT_EQ(pixel(60, 46), kGreen);
}

}  // namespace
}  // namespace vexil::engine3d
