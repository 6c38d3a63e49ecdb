// A debug run logs a warning for every load that fails, with the file and the reason, and for
// a font face that is not installed; a heightmap of 2^n + 1 pixels a side is told what rule it
// breaks (the 3 x 3 image the program saves stays behind).
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    show(1, _floadtexture(text("missing.png"), 1));
    show(2, _floadbrush(text("missing.png"), 1, 1, 1));
    show(3, _floadfont(text("No Such Face Anywhere"), 12, 0, 0, 0) != 0);
    show(4, _fsaveimage(_fcreateimage(3, 3, 1), text("three.bmp"), 0));
    _floadterrain(text("three.bmp"), 0);
    show(99, 0);
}
