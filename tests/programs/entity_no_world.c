// Entities need a 3D display: a pivot before Graphics3D is an error.
#include "records.h"

void __MAIN(void) {
    show(1, 1);
    _fcreatepivot(0);
    show(99, 0);
}
