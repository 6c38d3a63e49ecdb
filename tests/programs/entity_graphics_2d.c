// A 2D display frees the world too: an entity made before Graphics is dead after it.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int pivot = _fcreatepivot(0);
    _fpositionentity(pivot, 1, 2, 3, 0);
    show(1, (int)_fentityy(pivot, 0));
    _fgraphics(320, 240, 0, 2);
    _fentityy(pivot, 0);
    show(99, 0);
}
