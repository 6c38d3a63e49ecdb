// Triangle corners must be 16-bit vertex indices.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int surface = _fcreatesurface(_fcreatemesh(0), 0);
    show(1, _faddtriangle(surface, 0, 1, 65535));
    _faddtriangle(surface, 0, 1, 65536);
    show(99, 0);
}
