// Drivers and modes without a display, full screen and windowed displays, EndGraphics, and a
// 16-bit buffer saved as a BMP file; ends with a mode that does not exist.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    show(1, _fcountgfxdrivers());
    show(2, _fcountgfxmodes());
    show(3, _fgfxmodewidth(1));
    show(4, _fgfxmodeheight(1));
    show(5, _fgfxmodedepth(1));
    show(6, _fgfxmodeexists(1024, 768, 24));
    show(7, _fgfxmodeexists(1000, 768, 24));
    show(8, _fgfxmodeexists(1024, 768, 8));
    show(9, _fgraphicswidth() * 1000 + _fgraphicsheight());
    show(10, _ftotalvidmem() > 0 && _favailvidmem() <= _ftotalvidmem());

    // Full screen has a front and a back buffer; a flip shows the back one.
    _fgraphics(640, 480, 0, 1);
    show(20, _fgraphicsdepth());
    show(21, _ffrontbuffer() != _fbackbuffer());
    show(22, _fgraphicsbuffer() == _ffrontbuffer());
    _fsetbuffer(_fbackbuffer());
    _fcolor(0, 255, 0);
    _fplot(1, 1);
    _fflip(0);
    show(23, _freadpixel(1, 1, _ffrontbuffer()));
    show(24, _freadpixel(1, 1, _fbackbuffer()));
    _fvwait(5);

    // In a debug run mode 0 is windowed: front and back are one buffer.
    _fgraphics(100, 50, 24, 0);
    show(30, _ffrontbuffer() == _fbackbuffer());
    _fgraphics(120, 60, 32, 3);
    show(31, _fgraphicswidth());
    _fflip(1);

    // 3 x 2 at 16 bits: rows padded to 12 bytes, colours as the format keeps them.
    _fgraphics(3, 2, 16, 2);
    _fwritepixel(0, 0, 0xFFFFFFFF, 0);
    _fwritepixel(2, 0, 0xFF123456, 0);
    _fwritepixel(1, 1, 0xFF0000FF, 0);
    show(40, _fsavebuffer(0, s("shot.bmp")));
    show(41, _fsavebuffer(0, s("missing/dir/shot.bmp")));

    _fendgraphics();
    show(50, _fgraphicswidth() * 1000 + _fgraphicsheight());
    show(51, _fgraphicsbuffer() == _ffrontbuffer());

    _fgraphics(641, 480, 16, 1);
    show(99, 0);
}
