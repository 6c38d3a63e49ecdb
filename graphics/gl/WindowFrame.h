// Renders straight into the window. When the canvas a scene renders into is the one the
// window shows 1:1 (a windowed display's canvas, of the drawable's size, 8 bits a channel
// without alpha), the render goes into the window's own back buffer, and a Flip is one swap:
// no copy into the canvas's texture and no quad drawn from it (a HUD drawn on the CPU over
// the render goes into the back buffer first, only its pixels). The canvas's texture takes those pixels
// (gl/CanvasTexture::settle) only when it is next needed: the CPU reads or draws on the canvas, or something else draws
// into the window. That needs swaps that keep the back buffer as it was (Mesa's software rasterisers do: they copy it
// to the window); a probe of the first window's swaps decides.
#pragma once

namespace vexil::graphics {
class Canvas;
}

namespace vexil::graphics::gl {

class Context;

class WindowFrame {
public:
    // The canvas the window shows 1:1, or null when it shows none that way.
    static void showCanvas(const Canvas* canvas);
    // Whether a render into `target` may go into the window's back buffer.
    static bool rendersInto(const Canvas& target, Context& context);
    // Shows the canvas by a swap when the window's back buffer holds its newest pixels, with
    // what the CPU drew over the render since put over them there; false when it must be
    // presented from its texture.
    static bool presentBySwap(const Canvas& canvas, Context& context);
};

}  // namespace vexil::graphics::gl
