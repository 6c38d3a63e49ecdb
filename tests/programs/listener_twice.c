// One listener: a null sound emits nothing, and a second listener is an error.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int pivot = _fcreatepivot(0);
    int listener = _fcreatelistener(pivot, 1, 1, 1);
    show(1, listener != 0);
    show(2, _femitsound(0, pivot));
    _frenderworld(1.0f);
    _fcreatelistener(0, 1, 1, 1);
    show(99, 0);
}
