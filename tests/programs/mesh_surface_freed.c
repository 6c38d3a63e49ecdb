// A surface goes with the last mesh that shares its geometry.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int cube = _fcreatecube(0);
    int copy = _fcopyentity(cube, 0);
    int surface = _fgetsurface(cube, 1);
    _ffreeentity(cube);
    show(1, _fcountvertices(surface));
    _ffreeentity(copy);
    _fcountvertices(surface);
    show(99, 0);
}
