// Surfaces count from 1 to the number of surfaces.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int cylinder = _fcreatecylinder(8, 1, 0);
    show(1, _fgetsurface(cylinder, 2) != 0);
    _fgetsurface(cylinder, 3);
    show(99, 0);
}
