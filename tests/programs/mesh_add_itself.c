// A mesh cannot take its own geometry.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int cube = _fcreatecube(0);
    _faddmesh(cube, _fcopyentity(cube, 0));
    show(1, _fcountvertices(_fgetsurface(cube, 1)));
    _faddmesh(cube, cube);
    show(99, 0);
}
