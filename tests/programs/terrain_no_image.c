// A heightmap that is no image file fails in every mode.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    show(1, _floadterrain(text("missing.png"), 0));
    show(99, 0);
}
