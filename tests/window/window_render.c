// Renders a cube straight into a windowed 3D display over 2D drawn before it, draws 2D over
// the render, flips, checks a
// few pixels of the front buffer for the picture's orientation and, when they are right,
// saves the canvas for the test to compare with its shot of the window; then waits for the
// test to end it.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fapptitle(s("vexil picture"), s(""));
    _fgraphics3d(160, 120, 32, 2);
    _fsetbuffer(_fbackbuffer());
    _fcolor(255, 255, 0);
    _frect(0, 60, 40, 60, 1);  // below the camera's viewport, on the left
    int camera = _fcreatecamera(0);
    _fcameraviewport(camera, 0, 0, 160, 60);
    _fcameraclscolor(camera, 0, 0, 255);
    int cube = _fcreatecube(0);
    _fentitycolor(cube, 255, 0, 0);
    _fentityfx(cube, 1);
    _fpositionentity(cube, 0, 0, 5, 0);
    _frenderworld(1);
    _fcolor(0, 255, 0);  // 2D over the render: a filled rectangle and a line
    _frect(140, 5, 10, 10, 1);
    _fline(100, 50, 150, 50);
    _fflip(0);
    int front = _ffrontbuffer();
    if ((_freadpixel(80, 30, front) & 0xFFFFFF) == 0xFF0000 && (_freadpixel(5, 5, front) & 0xFFFFFF) == 0x0000FF &&
        (_freadpixel(10, 100, front) & 0xFFFFFF) == 0xFFFF00 && (_freadpixel(150, 110, front) & 0xFFFFFF) == 0 && (_freadpixel(145, 10, front) & 0xFFFFFF) == 0x00FF00 &&
        (_freadpixel(120, 50, front) & 0xFFFFFF) == 0x00FF00)
        _fsavebuffer(front, s("canvas.bmp"));
    for (int i = 0; i < 100; ++i) _fdelay(100);
}
