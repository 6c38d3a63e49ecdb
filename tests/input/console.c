// Input's line editor fed with key events: each act() queues presses that Input then reads.
#include "input_program.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static int is(vx_str value, const char* expected) { return __vxStrCompare(value, s(expected)) == 0; }

// Inked columns of rows y .. y + height: leftmost * 1000 + rightmost + 1, or -1.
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
    _fgraphics(200, 60, 32, 2);
    int height = _ffontheight(), width = _ffontwidth();

    act(1);  // a b c, Left Left, Backspace, End, d, Home, Delete, Right, x, Enter
    show(1, is(_finput(s("> ")), "cxd"));
    // The prompt and the text stay on the line, with no caret after them.
    show(2, inkColumns(0, height) / 1000 < width);
    show(3, inkColumns(0, height) % 1000 <= 5 * width);
    show(4, inkColumns(height, height));

    act(2);  // z z, Escape, o k, Enter
    show(10, is(_finput(s("")), "ok"));
    act(3);  // Up, Page Down, Insert (no glyphs: ignored), q, Enter
    show(11, is(_finput(s("")), "q"));
    act(4);  // Enter
    show(12, is(_finput(s("")), ""));

    act(5);  // the end request, while Input waits
    _finput(s("?"));
    show(99, 0);
}
