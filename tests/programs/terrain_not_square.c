// A heightmap must be square (the 8 x 4 image the program saves stays behind).
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    show(1, _fsaveimage(_fcreateimage(8, 4, 1), text("wide.bmp"), 0));
    _floadterrain(text("wide.bmp"), 0);
    show(99, 0);
}
