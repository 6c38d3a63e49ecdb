// A program that returns from its entry ends with the informational message.
#include "vexil.h"

void __MAIN(void) { __vxDebugStmt(1, 2); }
