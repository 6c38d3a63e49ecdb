// A vertex index past the list is refused by the setters as by the getters.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int surface = _fcreatesurface(_fcreatemesh(0), 0);
    _faddvertex(surface, 1, 2, 3, 0, 0, 1);
    show(1, (int)_fvertexz(surface, 0));
    _fvertexcoords(surface, 1, 0, 0, 0);
    show(99, 0);
}
