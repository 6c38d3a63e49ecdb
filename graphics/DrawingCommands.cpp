// Drawing on the current buffer: origin, viewport, colours and the 2D primitives.
#include "basic/Strings.h"
#include "graphics/GraphicsState.h"
#include "host/Registrar.h"

namespace vexil::graphics {
namespace {

// Buffer 0 stands for the current buffer.
Canvas& current() { return requireBuffer(0); }

// Packs as 0xRRGGBB: 255, 128, 64 gives 0xFF8040. With channels from 0 to 255 the top byte stays
// 0.
uint32_t composeColor(int32_t red, int32_t green, int32_t blue) {
    return (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
}

void setColor(uint32_t argb) {
    // The canvas is looked up before the shared state is written, so if there is no buffer to draw
    // on, the stored colour is not changed.
    Canvas& canvas = current();
    graphicsState().color = argb;
    canvas.setColor(argb);
}

void Origin(int32_t x, int32_t y) { current().setOrigin(x, y); }
void Viewport(int32_t x, int32_t y, int32_t width, int32_t height) { current().setViewport(x, y, width, height); }
void Color(int32_t red, int32_t green, int32_t blue) { setColor(composeColor(red, green, blue)); }
// The pixel's value becomes the drawing colour; programs then read its parts through ColorRed,
// ColorGreen and ColorBlue.
void GetColor(int32_t x, int32_t y) { setColor(current().readPixel(x, y)); }
// Reads the canvas, not graphicsState().color. From 0xFF8040 the shift by 16 leaves 0xFF, so red
// is 255; a shift by 8 and the mask give green 128.
int32_t ColorRed() { return int32_t((current().color() >> 16) & 0xFF); }
int32_t ColorGreen() { return int32_t((current().color() >> 8) & 0xFF); }
int32_t ColorBlue() { return int32_t(current().color() & 0xFF); }

void ClsColor(int32_t red, int32_t green, int32_t blue) {
    Canvas& canvas = current();
    // Kept both in the shared state and on the canvas, as the drawing colour is. Nothing is
    // painted until Cls.
    graphicsState().clearColor = composeColor(red, green, blue);
    canvas.setClearColor(graphicsState().clearColor);
}

void Cls() { current().clear(); }
void Plot(int32_t x, int32_t y) { current().plot(x, y); }
void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t solid) {
    current().rect(x, y, width, height, solid != 0);
}
void Oval(int32_t x, int32_t y, int32_t width, int32_t height, int32_t solid) {
    current().oval(x, y, width, height, solid != 0);
}
void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { current().line(x1, y1, x2, y2); }

void CopyRect(int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t x, int32_t y,
              int32_t sourceBuffer, int32_t buffer) {
    // Both buffers default to 0, so leaving them out copies within the current buffer. The final
    // true copies the rectangle whole, whereas Font::draw passes false to have pixels in the mask
    // colour left out.
    Canvas& source = requireBuffer(sourceBuffer);
    requireBuffer(buffer).blit(x, y, source, sourceX, sourceY, width, height, true);
}

}  // namespace

void linkDrawingCommands(Registrar& r) {
    r.function<&Origin>("Origin%x%y");
    r.function<&Viewport>("Viewport%x%y%width%height");
    r.function<&Color>("Color%red%green%blue");
    r.function<&GetColor>("GetColor%x%y");
    r.function<&ColorRed>("%ColorRed");
    r.function<&ColorGreen>("%ColorGreen");
    r.function<&ColorBlue>("%ColorBlue");
    r.function<&ClsColor>("ClsColor%red%green%blue");
    r.function<&SetFont>("SetFont%font");
    r.function<&Cls>("Cls");
    r.function<&Plot>("Plot%x%y");
    // Registered as Rect although the function is DrawRect, since Rect already names a type in
    // this namespace. SetFont and Text, also linked here, are defined with the font commands.
    r.function<&DrawRect>("Rect%x%y%width%height%solid=1");
    r.function<&Oval>("Oval%x%y%width%height%solid=1");
    r.function<&Line>("Line%x1%y1%x2%y2");
    r.function<&Text>("Text%x%y$text%centre_x=0%centre_y=0");
    r.function<&CopyRect>("CopyRect%source_x%source_y%width%height%dest_x%dest_y%src_buffer=0%dest_buffer=0");
}

}  // namespace vexil::graphics
