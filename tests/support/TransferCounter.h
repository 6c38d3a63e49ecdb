// Counts the canvas uploads and readbacks of the sync point, for tests that check when pixels move.
#pragma once

#include <cstdint>
#include <utility>

#include "graphics/gl/CanvasTexture.h"

namespace vexil::test_support {

using Counts = std::pair<uint64_t, uint64_t>;  // uploads, readbacks

// Uploads and readbacks since the last call, and the pixels they moved since the last call of
// pixels().
struct TransferCounter {
    graphics::gl::CanvasTexture::Transfers last = graphics::gl::CanvasTexture::transfers();
    graphics::gl::CanvasTexture::Transfers lastPixels = last;
    Counts operator()() {
        const graphics::gl::CanvasTexture::Transfers now = graphics::gl::CanvasTexture::transfers();
        Counts counted{now.uploads - last.uploads, now.readbacks - last.readbacks};
        last = now;
        return counted;
    }
    Counts pixels() {
        const graphics::gl::CanvasTexture::Transfers now = graphics::gl::CanvasTexture::transfers();
        Counts counted{now.uploadedPixels - lastPixels.uploadedPixels, now.readPixels - lastPixels.readPixels};
        lastPixels = now;
        return counted;
    }
};

}  // namespace vexil::test_support
