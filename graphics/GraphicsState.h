// The graphics command group's state while its module lives: the drivers and the cached mode
// list, the open display, and the current buffer, colour and clear colour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/DisplayModes.h"
#include "graphics/GraphicsDriver.h"

namespace vexil {
class Registrar;
}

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
};

GraphicsState& graphicsState();

// The canvas a buffer argument names (0: the current buffer); "Buffer does not exist" otherwise.
Canvas& requireBuffer(int32_t buffer);
// Makes a buffer current as SetBuffer does.
void selectBuffer(int32_t buffer);

// Opens the start-up display: 400 x 300 windowed at the desktop depth. False when it can't.
bool openDefaultDisplay();
void closeDisplay();

// The commands, each group in its registration order.
void linkDisplayCommands(Registrar& r);
void linkBufferCommands(Registrar& r);
void linkDrawingCommands(Registrar& r);
void linkMovieCommands(Registrar& r);
void linkPointerCommands(Registrar& r);

}  // namespace vexil::graphics
