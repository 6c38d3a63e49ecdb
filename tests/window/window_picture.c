// Draws a picture on a windowed display and flips it, then draws once more without a flip (the
// window's 100 ms refresh must show that too) and saves the canvas for the test to compare with
// its shot of the window; then waits for the test to end it.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fapptitle(s("vexil picture"), s(""));
    _fgraphics(160, 120, 32, 2);
    _fclscolor(20, 40, 60);
    _fcls();
    _fcolor(255, 0, 0);
    _frect(10, 10, 50, 30, 1);
    _fcolor(0, 255, 0);
    _foval(70, 20, 60, 40, 0);
    _fcolor(255, 255, 0);
    _fline(0, 119, 159, 0);
    _fwritepixel(159, 119, 0xFF00FFFF, 0);
    _fflip(0);
    _fcolor(0, 0, 255);
    _frect(100, 80, 40, 30, 1);
    _fsavebuffer(0, s("canvas.bmp"));
    for (int i = 0; i < 100; ++i) _fdelay(100);
}
