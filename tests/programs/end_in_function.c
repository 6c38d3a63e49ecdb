// End inside nested functions ends the program at once, without any message.
#include "vexil.h"

static void inner(void) {
    __vxDebugStmt(2, 0);
    _fend();
    __vxDebugStmt(99, 0);
}

static void outer(void) {
    inner();
    __vxDebugStmt(98, 0);
}

void __MAIN(void) {
    __vxDebugStmt(1, 0);
    outer();
    __vxDebugStmt(97, 0);
}
