// Cylinders and cones need at least 3 segments.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    show(1, _fcreatecone(3, 1, 0) != 0);
    _fcreatecylinder(2, 1, 0);
    show(99, 0);
}
