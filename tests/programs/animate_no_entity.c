// Animation commands check the entity: a freed one no longer exists.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int pivot = _fcreatepivot(0);
    show(1, _faddanimseq(pivot, 5));
    _ffreeentity(pivot);
    _fanimating(pivot);
    show(99, 0);
}
