// The start dialog drawn over the open display's front canvas: the program's picture is kept
// when the dialog opens and put back when it closes.
#pragma once

#include <memory>

#include "platform/multiplay/NetGameDialog.h"

namespace vexil::graphics {

class GraphicsDriver;

// The screen over `display`; null when no font can be loaded for it.
std::unique_ptr<multiplay::NetGameDialogScreen> openNetGameDialogScreen(AppWindow& window, GraphicsDriver& display);

// The factory the graphics module installs: the screen over its open display, if any.
std::unique_ptr<multiplay::NetGameDialogScreen> makeNetGameDialogScreen(AppWindow& window);

}  // namespace vexil::graphics
