// Hosts the game "lighthouse" for the join run of the dialog test, then waits to be ended.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    __vxDebugStmt(1, (unsigned)_fhostnetgame(s("lighthouse")));
    for (int i = 0; i < 300; ++i) _fdelay(100);
}
