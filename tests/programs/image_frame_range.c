// Frame indices are checked in debug runs: a frameless image has no frame 0.
#include "records.h"

void __MAIN(void) {
    int image = _fcreateimage(4, 4, 2);
    show(1, _fimagebuffer(image, 1) != 0);
    int empty = _fcreateimage(4, 4, 0);
    show(2, empty != 0);
    _fimagewidth(empty);
    show(99, 0);
}
