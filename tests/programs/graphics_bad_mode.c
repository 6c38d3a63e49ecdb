// Graphics modes other than 0 to 3 are refused.
#include "vexil.h"

void __MAIN(void) {
    _fgraphics(640, 480, 0, 4);
    __vxDebugStmt(99, 0);
}
