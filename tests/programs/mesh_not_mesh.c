// Mesh commands refuse entities that are not meshes.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int pivot = _fcreatepivot(0);
    show(1, pivot != 0);
    _fflipmesh(pivot);
    show(99, 0);
}
