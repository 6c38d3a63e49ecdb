// The entity brush belongs to models: painting a pivot is refused.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int brush = _fcreatebrush(255, 0, 0);
    int pivot = _fcreatepivot(0);
    show(1, brush != 0 && pivot != 0);
    _fpaintentity(pivot, brush);
    show(99, 0);
}
