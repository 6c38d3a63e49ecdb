// The graphics command group's state while its module lives: the drivers and the cached mode
// list, the open display, the current buffer, colour, clear colour and font, and the text
// console's cursor and line buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DisplayModes.h"
#include "graphics/GraphicsDriver.h"
#include "graphics/ImageRegistry.h"

namespace vexil {
class Registrar;
struct vxStr;
}  // namespace vexil

namespace vexil::graphics {

struct GraphicsState {
    std::vector<DriverInfo> drivers;
    int driverIndex = 0;  // 0-based
    std::vector<DisplayMode> modeCache;
    std::unique_ptr<GraphicsDriver> display;
    bool graphicsSet = false;
    uint32_t currentBuffer = 0;
    uint32_t color = 0xFFFFFFFF;
    uint32_t clearColor = 0;
    Font* font = nullptr;  // one of the display's fonts
    // The console cursor in front-buffer pixels, and the canvas Input edits its line on (made
    // on demand, dropped with the display).
    int cursorX = 0, cursorY = 0;
    std::unique_ptr<Canvas> lineBuffer;
    ImageRegistry images;
    bool autoMidHandle = false;
    bool transformFilter = true;
};

GraphicsState& graphicsState();

// The canvas a buffer argument names (0: the current buffer); "Buffer does not exist" otherwise.
Canvas& requireBuffer(int32_t buffer);
// Makes a buffer current as SetBuffer does.
void selectBuffer(int32_t buffer);

// Opens graphics as the Graphics command does (mode 0 to 3).
void openGraphics(int32_t width, int32_t height, int32_t depth, int32_t mode);
// Opens the start-up display: 400 x 300 windowed at the desktop depth. False when it can't.
bool openDefaultDisplay();
void closeDisplay();

// Frees every image and its canvases; when the current buffer was one of them the front buffer
// becomes current.
void freeAllImages();
// Loads an image file (a program's name) into a new canvas of the display; 0 when it can't.
uint32_t loadCanvas(const std::string& fileName, int flags);

// The commands, each group in its registration order.
void linkDisplayCommands(Registrar& r);
// SetFont and Text, which the drawing link registers in their slots.
void SetFont(int32_t font);
void Text(int32_t x, int32_t y, vxStr* text, int32_t centreX, int32_t centreY);
void linkBufferCommands(Registrar& r);
void linkDrawingCommands(Registrar& r);
void linkFontCommands(Registrar& r);
void linkMovieCommands(Registrar& r);
void linkConsoleCommands(Registrar& r);
void linkImageCommands(Registrar& r);
void linkPointerCommands(Registrar& r);

}  // namespace vexil::graphics
