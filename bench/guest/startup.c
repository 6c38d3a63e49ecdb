/* A program whose entry reports its first statement at once. */
#include "vexil.h"

void __MAIN(void) { __vxDebugStmt(1, 0); }
