/* A 3D program that renders one frame of a lit cube, flips it and ends. */
#include "vexil.h"

void __MAIN(void) {
    _fgraphics3d(640, 480, 0, 2);
    int camera = _fcreatecamera(0);
    _fcreatelight(1, 0);
    int cube = _fcreatecube(0);
    _fpositionentity(cube, 0, 0, 5, 0);
    _fpositionentity(camera, 0, 0, 0, 0);
    _frenderworld(1);
    _fflip(0);
}
