// Waiting on a timer that was freed is an error, not a wait that never ends.
#include "vexil.h"

void __MAIN(void) {
    int timer = _fcreatetimer(60);
    _ffreetimer(timer);
    _fwaittimer(timer);
    __vxDebugStmt(99, 0);
}
