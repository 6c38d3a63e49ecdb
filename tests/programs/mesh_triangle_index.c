// TriangleVertex reads only triangles that exist.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int surface = _fgetsurface(_fcreatecube(0), 1);
    show(1, _ftrianglevertex(surface, 11, 2));
    _ftrianglevertex(surface, 12, 0);
    show(99, 0);
}
