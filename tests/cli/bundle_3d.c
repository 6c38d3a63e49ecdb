// A 3D game of a bundle: one lit, coloured cube rendered headless, the frame saved.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int camera = _fcreatecamera(0);
    _fcameraclscolor(camera, 20, 20, 40);
    _fpositionentity(camera, 0, 0, -4, 0);
    int cube = _fcreatecube(0);
    _fentitycolor(cube, 200, 80, 40);
    _fturnentity(cube, 30, 40, 0, 0);
    _fcreatelight(1, 0);
    _frenderworld(0);
    _fflip(0);
    _fsavebuffer(_fbackbuffer(), s("frame3d.bmp"));
}
