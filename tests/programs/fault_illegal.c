// An undefined instruction.
#include "vexil.h"

void __MAIN(void) {
    __vxDebugStmt(1, 0);
    __builtin_trap();
}
