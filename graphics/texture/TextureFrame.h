// One frame of a texture: a texture canvas held by the display under a buffer handle (so the 2D
// commands can draw on it), its mipmap levels, and the copy a renderer keeps of it.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Canvas.h"
#include "graphics/texture/MipChain.h"

namespace vexil::graphics::texture {

// Where texture canvases live: the display's canvases by handle.
class CanvasStore {
public:
    // Takes the canvas and gives its buffer handle.
    virtual uint32_t adoptCanvas(std::unique_ptr<Canvas> canvas) = 0;
    virtual void freeCanvas(uint32_t handle) = 0;

protected:
    ~CanvasStore() = default;
};

// What a renderer keeps for a frame (a GPU texture); freed with the frame.
class RendererCopy {
public:
    virtual ~RendererCopy() = default;
};

class TextureFrame {
public:
    TextureFrame(CanvasStore& store, std::unique_ptr<Canvas> canvas);
    ~TextureFrame();
    TextureFrame(const TextureFrame&) = delete;
    TextureFrame& operator=(const TextureFrame&) = delete;

    uint32_t handle() const { return handle_; }
    Canvas& canvas() const { return *canvas_; }
    bool mipmapped() const;
    // The mipmap levels, rebuilt first when the canvas changed since they were built.
    const MipChain& mipmaps();

    RendererCopy* rendererCopy() const { return rendererCopy_.get(); }
    void setRendererCopy(std::unique_ptr<RendererCopy> copy) { rendererCopy_ = std::move(copy); }

private:
    CanvasStore& store_;
    Canvas* canvas_;
    uint32_t handle_;
    MipChain mipmaps_;
    std::unique_ptr<RendererCopy> rendererCopy_;
};

}  // namespace vexil::graphics::texture
