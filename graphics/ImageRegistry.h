// The live images of the graphics command group. An image is an ordered list of frames, each a
// canvas of the open display held by its buffer handle; image handles count up for the whole
// run and are never reused.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "graphics/Canvas.h"

namespace vexil::graphics {

struct ImageFrame {
    uint32_t buffer = 0;
    Canvas* canvas = nullptr;
};

struct Image {
    std::vector<ImageFrame> frames;
};

class ImageRegistry {
public:
    uint32_t add(Image image) {
        if (++last_ == 0) ++last_;
        images_.emplace(last_, std::move(image));
        return last_;
    }
    Image* find(uint32_t handle) {
        auto found = images_.find(handle);
        return found == images_.end() ? nullptr : &found->second;
    }
    void remove(uint32_t handle) { images_.erase(handle); }
    std::map<uint32_t, Image>& all() { return images_; }

private:
    std::map<uint32_t, Image> images_;
    uint32_t last_ = 0;
};

}  // namespace vexil::graphics
