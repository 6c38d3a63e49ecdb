// A sphere needs 2 to 100 segments.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    show(1, _fcreatesphere(100, 0) != 0);
    _fcreatesphere(101, 0);
    show(99, 0);
}
