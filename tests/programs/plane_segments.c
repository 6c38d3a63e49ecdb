// A plane fills the view below the horizon; more than 20 segments is an error.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int camera = _fcreatecamera(0);
    _fpositionentity(camera, 0, 1, 0, 0);
    int plane = _fcreateplane(8, 0);
    _fentitycolor(plane, 0, 255, 0);
    _fentityfx(plane, 1);
    _frenderworld(1.0f);
    show(1, _freadpixel(32, 40, 0) & 0xFFFFFF);
    show(2, _freadpixel(32, 8, 0) & 0xFFFFFF);
    _fcreateplane(21, 0);
    show(99, 0);
}
