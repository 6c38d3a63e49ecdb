// EndGraphics frees the world: an entity made before it is gone in the next 3D display.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int pivot = _fcreatepivot(0);
    _fendgraphics();
    _fgraphics3d(320, 240, 0, 2);
    _fpositionentity(_fcreatepivot(0), 1, 2, 3, 0);
    show(1, 1);
    _fentityx(pivot, 0);
    show(99, 0);
}
