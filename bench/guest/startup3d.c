/* A program that opens a 3D display, renders one cube and saves the frame: the start-up of a
   3D game, run headless. */
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int camera = _fcreatecamera(0);
    _fpositionentity(camera, 0, 0, -4, 0);
    _fcreatecube(0);
    _fcreatelight(1, 0);
    _frenderworld(0);
    _fflip(0);
    _fsavebuffer(_fbackbuffer(), s("frame.bmp"));
}
