// A buffer handle of a closed display is refused, not read.
#include "vexil.h"

static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    int old = _ffrontbuffer();
    _fgraphics(64, 64, 32, 2);
    show(1, _ffrontbuffer() != old);
    _fwritepixelfast(0, 0, 0, old);
    show(99, 0);
}
