// The image commands, shared by the files that implement them, and the lookups they use.
#pragma once

#include <cstdint>

#include "basic/Strings.h"
#include "graphics/ImageRegistry.h"
#include "graphics/ImageTransform.h"

namespace vexil::graphics {

// The live image a program value names; "Image does not exist" otherwise, in every mode.
Image& requireImage(int32_t image);
// Frame `frame` of `image`. Debug runs raise "Image frame out of range" when there is no such
// frame; other runs get null and the command does nothing.
Canvas* frameOf(Image& image, int32_t frame);
// Frame 0 of a live image, or null for an image without frames (debug runs raise).
Canvas* firstFrame(int32_t image);

// Makes the front buffer current when the current buffer is one of the image's frames.
void leaveImageBuffers(const Image& image);

// A new canvas of the display with `source` transformed by `m` about its handle; 0 when the
// result would not be a canvas.
ImageFrame transformedCanvas(Canvas& source, const Matrix2& m, bool filter);

namespace image_commands {

void DrawImage(int32_t image, int32_t x, int32_t y, int32_t frame);
void DrawBlock(int32_t image, int32_t x, int32_t y, int32_t frame);
void TileImage(int32_t image, int32_t x, int32_t y, int32_t frame);
void TileBlock(int32_t image, int32_t x, int32_t y, int32_t frame);
void DrawImageRect(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth,
                   int32_t rectHeight, int32_t frame);
void DrawBlockRect(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth,
                   int32_t rectHeight, int32_t frame);

void ScaleImage(int32_t image, float xScale, float yScale);
void ResizeImage(int32_t image, float width, float height);
void RotateImage(int32_t image, float angle);
void TFormImage(int32_t image, float a, float b, float c, float d);
void TFormFilter(int32_t enable);

int32_t ImagesOverlap(int32_t image1, int32_t x1, int32_t y1, int32_t image2, int32_t x2, int32_t y2);
int32_t ImagesCollide(int32_t image1, int32_t x1, int32_t y1, int32_t frame1, int32_t image2, int32_t x2, int32_t y2,
                      int32_t frame2);
int32_t RectsOverlap(int32_t x1, int32_t y1, int32_t width1, int32_t height1, int32_t x2, int32_t y2, int32_t width2,
                     int32_t height2);
int32_t ImageRectOverlap(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth,
                         int32_t rectHeight);
int32_t ImageRectCollide(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t rectX, int32_t rectY,
                         int32_t rectWidth, int32_t rectHeight);

}  // namespace image_commands
}  // namespace vexil::graphics
