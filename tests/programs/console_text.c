// The text console on the front buffer: opening graphics on first use, the cursor, Locate
// clamping, SetBuffer resetting the cursor, and scrolling by exactly the overflow.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

// Leftmost and rightmost+1 inked columns in rows y .. y + height, as left * 1000 + right.
static int inkColumns(int y, int height) {
    int left = 1 << 20, right = -1;
    for (int row = y; row < y + height; ++row)
        for (int column = 0; column < _fgraphicswidth(); ++column)
            if (_freadpixel(column, row, 0) & 0xFFFFFF) {
                if (column < left) left = column;
                if (column + 1 > right) right = column + 1;
            }
    return right < 0 ? -1 : left * 1000 + right;
}

void __MAIN(void) {
    // Console output before any Graphics opens a 400 x 300 window first.
    _fprint(s("hello"));
    show(1, _fgraphicswidth());
    show(2, _fgraphicsheight());
    show(3, inkColumns(0, 12) > 0);

    _fgraphics(100, 50, 32, 2);
    int height = _ffontheight(), width = _ffontwidth();
    show(10, height);
    // Locate clamps x to 0 .. width; Write advances x by the text's width.
    _flocate(-5, 20);
    _fwrite(s("M"));
    _fwrite(s("M"));
    show(11, inkColumns(20, height) / 1000 < width && inkColumns(20, height) % 1000 > width);
    show(12, inkColumns(0, 20));
    // SetBuffer puts the cursor back at 0, 0.
    _fsetbuffer(_ffrontbuffer());
    _fwrite(s("M"));
    show(13, inkColumns(0, height) / 1000 < width);

    // Scrolling: lines at 0, 12, 24, 36 fit in 50 rows; the fifth Print moves everything up
    // by the 10-row overflow and fills the uncovered rows with the clear colour.
    _fcls();
    for (int i = 0; i < 4; ++i) _fprint(s("i"));
    _fwritepixel(99, 20, 0xFF0000, 0);
    _fwritepixel(99, 39, 0x00FF00, 0);
    _fclscolor(0, 0, 255);
    _fprint(s("i"));
    show(20, _freadpixel(99, 10, 0) & 0xFFFFFF);
    show(21, _freadpixel(99, 29, 0) & 0xFFFFFF);
    show(22, _freadpixel(99, 39, 0) & 0xFFFFFF);
    show(23, _freadpixel(99, 40, 0) & 0xFFFFFF);
    show(24, _freadpixel(99, 49, 0) & 0xFFFFFF);

    // Locate clamps y to the height: the next line scrolls by one font height, not more.
    _fclscolor(0, 0, 0);
    _fcls();
    _fwritepixel(99, 20, 0xFF0000, 0);
    _flocate(1000, 1000);
    _fprint(s(""));
    show(30, _freadpixel(99, 20 - height, 0) & 0xFFFFFF);

    // The console draws on the front buffer with its origin and viewport set aside for the
    // call, and leaves them as they were.
    _fcls();
    _forigin(50, 0);
    _fviewport(60, 0, 10, 10);
    _flocate(0, 0);
    _fwrite(s("M"));
    _fviewport(0, 0, 100, 50);
    _forigin(0, 0);
    show(40, inkColumns(0, height) / 1000 < width);
}
