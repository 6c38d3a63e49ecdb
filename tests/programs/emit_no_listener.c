// Sounds are emitted only once there is a listener; freeing the listener forgets it.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int pivot = _fcreatepivot(0);
    int listener = _fcreatelistener(0, 1, 1, 1);
    show(1, _femitsound(0, pivot));
    _ffreeentity(listener);
    _femitsound(0, pivot);
    show(99, 0);
}
