// Without Graphics3D the 3D commands have no scene: debug runs are told so.
#include "records.h"

void __MAIN(void) {
    show(1, _factivetextures());
    show(2, _ftrisrendered());
    _fgraphics(64, 48, 0, 2);
    _fcreatetexture(8, 8, 0, 1);
    show(99, 0);
}
