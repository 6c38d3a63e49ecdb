/*
 * Converts between display pixels and window coordinates through one rectangle: placePicture
 * computes it, and the two mapping functions scale by it in opposite directions. Products are
 * taken in 64 bits so that large sizes don't overflow.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <cstdint>

namespace vexil {

PictureRect placePicture(PictureFit fit, int width, int height, int areaWidth, int areaHeight) {
    switch (fit) {
        case PictureFit::OneToOne: return {0, 0, width, height};
        case PictureFit::Stretched: return {0, 0, areaWidth, areaHeight};
        case PictureFit::Fitted: break;
    }
    // An empty display or area has no aspect to keep, and would divide by zero or give clamp a
    // reversed range below.
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return {0, 0, areaWidth, areaHeight};
    // The side that limits the scale fills the area; the other keeps the aspect, rounded.
    int fittedWidth = areaWidth, fittedHeight = areaHeight;
    // Compares the two scales without dividing. For 640x480 in 1920x1080, 921600 exceeds 691200,
    // so the height limits: the width becomes 1440 and x is 240.
    if (int64_t(areaWidth) * height <= int64_t(areaHeight) * width) {
        fittedHeight = int((int64_t(height) * areaWidth * 2 + width) / (int64_t(width) * 2));
    } else {
        fittedWidth = int((int64_t(width) * areaHeight * 2 + height) / (int64_t(height) * 2));
    }
    fittedWidth = std::clamp(fittedWidth, 1, areaWidth);
    fittedHeight = std::clamp(fittedHeight, 1, areaHeight);
    return {(areaWidth - fittedWidth) / 2, (areaHeight - fittedHeight) / 2, fittedWidth, fittedHeight};
}

void windowToDisplay(const PictureRect& picture, int width, int height, int& x, int& y) {
    if (picture.width > 0) x = int(int64_t(x - picture.x) * width / picture.width);
    if (picture.height > 0) y = int(int64_t(y - picture.y) * height / picture.height);
    // Points left of or above the picture truncate toward zero like those just inside it.
    x = std::clamp(x, 0, std::max(width - 1, 0));
    y = std::clamp(y, 0, std::max(height - 1, 0));
}

void displayToWindow(const PictureRect& picture, int width, int height, int& x, int& y) {
    // Half the picture's width is added before dividing to hit the pixel's middle: at 640 pixels
    // over 1440 from 240, pixel 1 gives 243, which maps back to 1.
    if (width > 0) x = picture.x + int((int64_t(x) * picture.width + picture.width / 2) / width);
    if (height > 0) y = picture.y + int((int64_t(y) * picture.height + picture.height / 2) / height);
}

bool wholeMultiple(const PictureRect& picture, int width, int height) {
    return width > 0 && height > 0 && picture.width % width == 0 && picture.height % height == 0;
}

}  // namespace vexil
