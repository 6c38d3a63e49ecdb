// Animate needs an animator: an entity without one is an error.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int pivot = _fcreatepivot(0);
    _fsetanimkey(pivot, 0, 1, 1, 1);
    show(1, _fanimseq(pivot));
    _fanimate(pivot, 1, 1, 0, 0);
    show(99, 0);
}
