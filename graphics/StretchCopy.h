// Scaled copies between canvases (nearest pixel), as a stretching blit does.
#pragma once

#include <cstdint>

#include "graphics/Canvas.h"

namespace vexil::graphics {

// Copies all of `source` onto the rectangle x, y, width x height of `target` (surface
// coordinates), scaled to fit; the part outside the target surface is left out. Counts a change
// of the area drawn. Nothing happens for an empty rectangle or when source is target.
void stretchCopy(Canvas& target, int x, int y, int width, int height, Canvas& source);

}  // namespace vexil::graphics
