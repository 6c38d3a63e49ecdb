/*
 * Keeps a texture canvas, its mipmap levels and the renderer's copy together for one lifetime. The
 * store owns the canvas, while the frame keeps a plain pointer to it and the handle that frees it.
 */
#include "graphics/texture/TextureFrame.h"

namespace vexil::graphics::texture {

TextureFrame::TextureFrame(CanvasStore& store, std::unique_ptr<Canvas> canvas)
    : store_(store), canvas_(canvas.get()), handle_(store.adoptCanvas(std::move(canvas))) {
    if (mipmapped()) mipmaps_.build(*canvas_);
}

TextureFrame::~TextureFrame() {
    // The renderer's copy goes first, while the canvas it was made from still exists.
    rendererCopy_.reset();
    store_.freeCanvas(handle_);
}

bool TextureFrame::mipmapped() const {
    const int flags = canvas_->flags();
    return (flags & canvas_flags::kTextureMipmap) && !(flags & canvas_flags::kVideoMemoryTexture);
}

const MipChain& TextureFrame::mipmaps() {
    if (mipmapped()) mipmaps_.makeCurrent(*canvas_);
    return mipmaps_;
}

}  // namespace vexil::graphics::texture
