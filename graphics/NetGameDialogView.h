// Draws the start dialog of StartNetGame onto a canvas in the classic 3D look of dialog boxes.
#pragma once

#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "platform/multiplay/DialogLayout.h"

namespace vexil::multiplay {
class StartGameDialog;
}

namespace vexil::graphics {

// The base units of `font`: its average width over the Latin letters and its height.
multiplay::DialogMetrics dialogMetrics(const Font& font);

// Draws `dialog` with its frame's top-left corner at x, y of `canvas`. The canvas's drawing
// state (colour, origin, viewport) is left as it was.
void drawNetGameDialog(Canvas& canvas, Font& font, const multiplay::StartGameDialog& dialog, int x, int y);

namespace dialog_colors {
inline constexpr uint32_t kFace = 0xFFC0C0C0;
inline constexpr uint32_t kHighlight = 0xFFFFFFFF;
inline constexpr uint32_t kShadow = 0xFF808080;
inline constexpr uint32_t kDark = 0xFF000000;
inline constexpr uint32_t kWindow = 0xFFFFFFFF;
inline constexpr uint32_t kText = 0xFF000000;
inline constexpr uint32_t kGrayText = 0xFF808080;
inline constexpr uint32_t kCaption = 0xFF000080;
inline constexpr uint32_t kCaptionText = 0xFFFFFFFF;
inline constexpr uint32_t kSelection = 0xFF000080;
inline constexpr uint32_t kSelectionText = 0xFFFFFFFF;
}  // namespace dialog_colors

}  // namespace vexil::graphics
