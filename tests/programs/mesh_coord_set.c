// There are two texture coordinate sets, 0 and 1.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int surface = _fgetsurface(_fcreatecube(0), 1);
    show(1, (int)_fvertexu(surface, 1, 1));
    _fvertextexcoords(surface, 1, 0, 0, 1, 2);
    show(99, 0);
}
