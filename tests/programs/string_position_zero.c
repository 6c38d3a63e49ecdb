// Positions count from 1: a start of 0 is a runtime error.
#include "vexil.h"

void __MAIN(void) {
    __vxDebugStmt(1, (unsigned)_flen(_fmid(__vxStrConst("hello"), 1, -1)));
    __vxDebugStmt(2, (unsigned)_flen(_fmid(__vxStrConst("hello"), 0, -1)));
}
