// Where a display's picture lies in the window: 1:1 from the top-left corner, stretched over the
// whole client area, or fitted (full screen: the largest rectangle of the display's aspect,
// centred, the rest black), and how window points map to display pixels and back.
#pragma once

namespace vexil {

enum class PictureFit { OneToOne, Stretched, Fitted };

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};

// The picture of a display of width x height in an area of areaWidth x areaHeight.
PictureRect placePicture(PictureFit fit, int width, int height, int areaWidth, int areaHeight);

// A window point in display pixels, clamped to the display.
void windowToDisplay(const PictureRect& picture, int width, int height, int& x, int& y);
// A display pixel's centre in window coordinates (so it maps back to the same pixel).
void displayToWindow(const PictureRect& picture, int width, int height, int& x, int& y);

// Whether the picture is a whole multiple of the display's size in both directions.
bool wholeMultiple(const PictureRect& picture, int width, int height);

}  // namespace vexil
