// Text and fonts on a 32-bit display, read back with ReadPixel. An "ink box" is the smallest
// rectangle holding every pixel that differs from the background in a search area.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

struct Box {
    int left, top, right, bottom, count;  // right and bottom exclusive
};

static struct Box inkBox(int x, int y, int width, int height, int background) {
    struct Box box = {1 << 30, 1 << 30, -1, -1, 0};
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) {
            if ((_freadpixel(column, row, 0) & 0xFFFFFF) == background) continue;
            if (column < box.left) box.left = column;
            if (row < box.top) box.top = row;
            if (column + 1 > box.right) box.right = column + 1;
            if (row + 1 > box.bottom) box.bottom = row + 1;
            ++box.count;
        }
    return box;
}

void __MAIN(void) {
    _fgraphics(200, 100, 32, 2);
    int height = _ffontheight();
    show(1, height);
    show(2, _fstringheight(s("anything at all")) == height && _fstringheight(s("")) == height);
    // The default face is monospaced.
    show(3, _fstringwidth(s("Hello")) == 5 * _ffontwidth());

    // Underlined text inks every column of its advance, so the ink spans exactly StringWidth.
    int underlined = _floadfont(s("courier"), 12, 0, 0, 1);
    show(10, underlined != 0);
    _fsetfont(underlined);
    int width = _fstringwidth(s("MWi.W"));
    _ftext(20, 10, s("MWi.W"), 0, 0);
    struct Box box = inkBox(0, 0, 200, 40, 0);
    show(11, box.left == 20 && box.right == 20 + width);
    show(12, box.top >= 10 && box.bottom <= 10 + _ffontheight());

    // Centred on both axes: moved left by StringWidth / 2 and up by FontHeight / 2.
    _fcls();
    _ftext(100, 50, s("MWi.W"), 1, 1);
    box = inkBox(0, 0, 200, 100, 0);
    show(13, box.left == 100 - width / 2 && box.right == box.left + width);
    _fcls();
    _ftext(100 - width / 2, 50 - _ffontheight() / 2, s("MWi.W"), 0, 0);
    struct Box placed = inkBox(0, 0, 200, 100, 0);
    show(14, box.top == placed.top && box.bottom == placed.bottom && box.count == placed.count);

    // Black text is drawn as 0x000010: black is the key colour of the line image.
    _fsetfont(_floadfont(s("courier"), 12, 0, 0, 0));
    _fclscolor(255, 255, 255);
    _fcls();
    _fcolor(0, 0, 0);
    _ftext(5, 5, s("Black"), 0, 0);
    box = inkBox(0, 0, 80, 30, 0xFFFFFF);
    show(20, box.count > 0);
    int blackInk = 0;
    for (int row = box.top; row < box.bottom; ++row)
        for (int column = box.left; column < box.right; ++column)
            blackInk += (_freadpixel(column, row, 0) & 0xFFFFFF) == 0x000010;
    show(21, blackInk == box.count);
    _fcolor(255, 255, 255);
    _fclscolor(0, 0, 0);
    _fcls();

    // A text starting left of the viewport draws its visible characters where the whole text
    // puts them: rows 60.. (clipped at x 30) match rows 20.. (drawn whole) from x 30 on.
    _ftext(10, 20, s("ABCDEFGHIJ"), 0, 0);
    _fviewport(30, 0, 170, 100);
    _ftext(10, 60, s("ABCDEFGHIJ"), 0, 0);
    _fviewport(0, 0, 200, 100);
    int differences = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < 200; ++column) {
            int whole = _freadpixel(column, 20 + row, 0), clipped = _freadpixel(column, 60 + row, 0);
            if (column < 30 ? (clipped & 0xFFFFFF) != 0 : whole != clipped) ++differences;
        }
    show(30, differences);
    show(31, inkBox(30, 60, 170, height, 0).count > 0);

    // Bold asks for the heavy face: the same text inks more pixels.
    int plain = _floadfont(s("arial"), 20, 0, 0, 0), bold = _floadfont(s("arial"), 20, 1, 0, 0);
    show(40, plain != 0 && bold != 0 && plain != bold);
    _fsetfont(bold);
    show(41, _ffontheight());
    _fcls();
    _ftext(0, 0, s("Bold"), 0, 0);
    int boldInk = inkBox(0, 0, 100, 30, 0).count;
    _fsetfont(plain);
    _fcls();
    _ftext(0, 0, s("Bold"), 0, 0);
    show(42, boldInk > inkBox(0, 0, 100, 30, 0).count);

    // Freeing the current font makes the default font current; text still draws.
    _ffreefont(plain);
    show(50, _ffontheight());
    _fcls();
    _ftext(0, 0, s("X"), 0, 0);
    show(51, inkBox(0, 0, 20, 20, 0).count > 0);
    _ffreefont(plain);  // a font the display no longer holds
    show(99, 0);
}
