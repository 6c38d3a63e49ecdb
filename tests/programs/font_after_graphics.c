// Fonts die with their display: after Graphics the default font is current again and a kept
// handle is refused.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    int big = _floadfont(s("courier"), 30, 0, 0, 0);
    _fsetfont(big);
    show(1, _ffontheight());
    _fgraphics(64, 64, 32, 2);
    show(2, _ffontheight());
    _fsetfont(big);
    show(99, 0);
}
