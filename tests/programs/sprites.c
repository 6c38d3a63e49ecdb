// Sprites drawn by RenderWorld over a dark blue clear: a loaded texture adds to what is behind
// it unless loaded with alpha, a missing file gives no sprite, a plain sprite takes the entity
// colour; sprite commands refuse other kinds.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int camera = _fcreatecamera(0);
    _fcameraclscolor(camera, 0, 0, 128);
    // A texture file of one colour, written by the program.
    int image = _fcreateimage(16, 16, 1);
    _fsetbuffer(_fimagebuffer(image, 0));
    _fclscolor(64, 32, 0);
    _fcls();
    _fsaveimage(image, text("sprite.bmp"), 0);
    _fsetbuffer(_fbackbuffer());

    show(1, _floadsprite(text("missing.png"), 1, 0));
    int added = _floadsprite(text("sprite.bmp"), 1, 0);
    _fpositionentity(added, 0, 0, 4, 0);
    _frenderworld(1.0f);
    show(2, _freadpixel(32, 24, 0) & 0xFFFFFF);
    _ffreeentity(added);
    int blended = _floadsprite(text("sprite.bmp"), 3, 0);
    _fpositionentity(blended, 0, 0, 4, 0);
    _frenderworld(1.0f);
    show(3, _freadpixel(32, 24, 0) & 0xFFFFFF);
    _ffreeentity(blended);
    _fdeletefile(text("sprite.bmp"));

    // Half size, its top-right corner at its position: it covers the left of the middle only.
    int plain = _fcreatesprite(0);
    _fentitycolor(plain, 255, 0, 0);
    _fpositionentity(plain, 0, 0, 4, 0);
    _fscalesprite(plain, 0.5f, 0.5f);
    _fhandlesprite(plain, 1, 1);
    _frotatesprite(plain, 0);
    _fspriteviewmode(plain, 2);
    _frenderworld(1.0f);
    show(4, _freadpixel(28, 26, 0) & 0xFFFFFF);
    show(5, _freadpixel(36, 22, 0) & 0xFFFFFF);
    int copy = _fcopyentity(plain, 0);
    show(6, copy != 0);
    int pivot = _fcreatepivot(0);
    _frotatesprite(pivot, 10);
    show(99, 0);
}
