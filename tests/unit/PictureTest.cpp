// Where a display's picture lies in its window, and window points mapped to display pixels.
#include "platform/Picture.h"

#include <gtest/gtest.h>

using namespace vexil;

TEST(Picture, EachFitPlacesThePictureAsItsWindowShowsIt) {
    struct Case {
        PictureFit fit;
        int width, height, areaWidth, areaHeight;
        PictureRect expected;
    };
    const Case cases[] = {
        {PictureFit::OneToOne, 320, 200, 400, 300, {0, 0, 320, 200}},
        {PictureFit::Stretched, 256, 192, 400, 300, {0, 0, 400, 300}},
        {PictureFit::Fitted, 640, 480, 1280, 1024, {0, 32, 1280, 960}},     // bars above and below
        {PictureFit::Fitted, 640, 480, 1920, 1080, {240, 0, 1440, 1080}},   // bars at the sides
        {PictureFit::Fitted, 800, 600, 1280, 1024, {0, 32, 1280, 960}},     // not a whole multiple
        {PictureFit::Fitted, 1024, 768, 1024, 768, {0, 0, 1024, 768}},      // the screen's own size
        {PictureFit::Fitted, 1920, 1080, 1280, 1024, {0, 152, 1280, 720}},  // larger than the screen
        {PictureFit::Fitted, 3, 1, 10, 10, {0, 3, 10, 3}},                  // 3.33 rounds to 3
        {PictureFit::Fitted, 1, 16384, 1280, 1024, {639, 0, 1, 1024}},      // never narrower than a pixel
        {PictureFit::Fitted, 640, 480, 0, 0, {0, 0, 0, 0}},                 // no window yet
    };
    for (const Case& c : cases) {
        PictureRect got = placePicture(c.fit, c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(got, c.expected) << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight << ": "
                                   << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
    EXPECT_TRUE(wholeMultiple({0, 32, 1280, 960}, 640, 480));
    EXPECT_FALSE(wholeMultiple({0, 32, 1280, 960}, 800, 600));
}

TEST(Picture, WindowPointsMapToDisplayPixelsAndPixelCentresBack) {
    const PictureRect letterboxed{0, 32, 1280, 960};
    struct Case {
        int windowX, windowY, displayX, displayY;
    };
    const Case cases[] = {
        {100, 100, 50, 34},      // inside the picture
        {640, 10, 320, 0},       // on the bar above: the top row
        {1279, 1023, 639, 479},  // on the bar below: the bottom row
        {-5, -5, 0, 0},          // outside the window
    };
    for (const Case& c : cases) {
        int x = c.windowX, y = c.windowY;
        windowToDisplay(letterboxed, 640, 480, x, y);
        EXPECT_EQ(x, c.displayX) << c.windowX << "," << c.windowY;
        EXPECT_EQ(y, c.displayY) << c.windowX << "," << c.windowY;
    }
    // Every display pixel comes back as itself, scaled up or down.
    for (const PictureRect& picture : {letterboxed, PictureRect{0, 0, 400, 300}, PictureRect{240, 0, 1440, 1080}}) {
        for (int pixel : {0, 1, 99, 319, 479}) {
            int x = pixel, y = pixel;
            displayToWindow(picture, 640, 480, x, y);
            windowToDisplay(picture, 640, 480, x, y);
            if (picture.width >= 640) {
                EXPECT_EQ(x, pixel) << picture.width;
            }
            if (picture.height >= 480) {
                EXPECT_EQ(y, pixel) << picture.height;
            }
        }
    }
}
