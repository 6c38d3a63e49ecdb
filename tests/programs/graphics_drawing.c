// Colours, pixels and each primitive on 16, 24 and 32-bit windowed displays, read back with
// ReadPixel: stmt lines are depth * 100 + check, values the pixels' ARGB.
#include "vexil.h"

static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

static void draw(int depth) {
    unsigned at = (unsigned)depth * 100;
    _fgraphics(32, 16, depth, 2);
    show(at + 1, _fgraphicsdepth());
    show(at + 2, _ffrontbuffer() == _fbackbuffer());

    _fcolor(255, 255, 255);
    show(at + 3, _fcolorred());
    _fcolor(300, 0, 0);  // bits beyond the red channel are dropped by the conversion
    show(at + 4, _fcolorred());

    _fclscolor(0, 0, 255);
    _fcls();
    show(at + 5, _freadpixel(0, 0, 0));

    _fcolor(255, 0, 0);
    _fplot(3, 2);
    show(at + 6, _freadpixel(3, 2, 0));
    _forigin(10, 5);
    _fplot(0, 0);
    _forigin(0, 0);
    show(at + 7, _freadpixel(10, 5, 0));

    // x-major line from (0,15) to (31,0): the second pixel stays on row 15, the third steps up.
    _fline(0, 15, 31, 0);
    show(at + 10, _freadpixel(0, 15, 0));
    show(at + 11, _freadpixel(1, 15, 0));
    show(at + 12, _freadpixel(2, 14, 0));
    show(at + 13, _freadpixel(1, 14, 0));
    show(at + 14, _freadpixel(31, 0, 0));
    // Far-off end points are clipped, never written outside.
    _fline(-2000000000, 8, 2000000000, 8);
    show(at + 15, _freadpixel(0, 8, 0) == _freadpixel(31, 8, 0));

    // Outlined rectangle: corners drawn, inside left alone.
    _fclscolor(0, 0, 0);
    _fcls();
    _frect(20, 8, 5, 4, 0);
    show(at + 20, _freadpixel(20, 8, 0));
    show(at + 21, _freadpixel(24, 11, 0));
    show(at + 22, _freadpixel(22, 10, 0));
    // A solid rectangle far larger than the viewport fills the viewport only; reads outside the
    // viewport give the mask colour until SetBuffer resets it.
    _fclscolor(0, 255, 0);
    _fcls();
    _fviewport(0, 0, 8, 8);
    _frect(-5, -5, 100000, 100000, 1);
    show(at + 23, _freadpixel(7, 7, 0));
    show(at + 24, _freadpixel(8, 8, 0));
    _fsetbuffer(_ffrontbuffer());
    show(at + 25, _freadpixel(8, 8, 0));

    // A 5 x 5 disc: the corner stays clear, the centre row spans the whole box.
    _fcls();
    _foval(0, 0, 5, 5, 1);
    show(at + 30, _freadpixel(0, 0, 0));
    show(at + 31, _freadpixel(0, 2, 0));
    show(at + 32, _freadpixel(4, 2, 0));
    show(at + 33, _freadpixel(5, 2, 0));

    // CopyRect onto itself, overlapping, then pixel copies.
    _fcopyrect(0, 0, 5, 5, 2, 0, 0, 0);
    show(at + 40, _freadpixel(6, 2, 0));
    _fcopypixel(6, 2, 0, 30, 15, 0);
    show(at + 41, _freadpixel(30, 15, 0));

    // WritePixel keeps what the format holds; the fast forms take raw coordinates.
    _fwritepixel(5, 5, 0x12345678, 0);
    show(at + 50, _freadpixel(5, 5, 0));
    _flockbuffer(0);
    _fwritepixelfast(31, 15, 0x00ABCDEF, 0);
    _fwritepixelfast(32, 0, 0x00FFFFFF, 0);  // outside: ignored
    show(at + 51, _freadpixelfast(31, 15, 0));
    _funlockbuffer(0);
    _fgetcolor(5, 5);
    show(at + 52, _fcolorgreen());
}

void __MAIN(void) {
    draw(16);
    draw(24);
    draw(32);
    _fendgraphics();
    show(1, _fgraphicswidth());
    show(2, _fgraphicsheight());
    show(3, _fgraphicsdepth());
}
