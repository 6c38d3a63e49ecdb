// Terrain sides must be powers of two: 128 is, 100 is not.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    show(1, _fterrainsize(_fcreateterrain(128, 0)));
    _fcreateterrain(100, 0);
    show(99, 0);
}
