// The live images of the graphics command group. An image is an ordered list of frames, each a
// canvas of the open display held by its buffer handle; image handles come from the handle
// table, so they count up for the whole run and are never reused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Canvas.h"
#include "host/HandleTable.h"

namespace vexil::graphics {

struct ImageFrame {
    uint32_t buffer = 0;
    Canvas* canvas = nullptr;
};

struct Image {
    std::vector<ImageFrame> frames;
};

using ImageRegistry = HandleTable<Image, std::unique_ptr<Image>>;

}  // namespace vexil::graphics
