// What the model fuzzers build with once a file reads: a texture library over in-memory
// canvases, and a loader hint picked by the input's size. Fuzzers clear texture names before
// building (tests/support/ModelTextureNames.h).
#pragma once

#include "tests/unit/TextureTestSupport.h"

namespace vexil::fuzz {

inline graphics::texture::TextureLibrary& fuzzTextures() {
    static graphics::texture::test::TestCanvasStore canvases;
    static graphics::texture::TextureLibrary textures(canvases, graphics::texture::test::testDevice());
    return textures;
}

// 0 animated, 1 static, 2 animation only.
inline int fuzzHints(size_t size) { return int(size % 3); }

}  // namespace vexil::fuzz
