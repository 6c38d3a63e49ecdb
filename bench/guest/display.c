/* WritePixelFast over a locked 640 x 480 buffer, then Flip of a 1024 x 768 windowed display with
   one changed pixel per frame. Statements 1 to 4 mark the phases. */
#include "display.h"
#include "vexil.h"

void __MAIN(void) {
    _fgraphics(640, 480, 32, 2);
    __vxDebugStmt(1, 0);
    _flockbuffer(0);
    for (int pass = 0; pass < DISPLAY_BENCH_PIXEL_PASSES; ++pass) {
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) _fwritepixelfast(x, y, x * y + pass, 0);
        }
    }
    _funlockbuffer(0);
    __vxDebugStmt(2, 0);
    _fgraphics(1024, 768, 32, 2);
    _fcls();
    __vxDebugStmt(3, 0);
    for (int frame = 0; frame < DISPLAY_BENCH_FLIPS; ++frame) {
        _fcolor(frame, 255 - frame, 0);
        _fplot(frame, frame);
        _fflip(0);
    }
    __vxDebugStmt(4, 0);
}
