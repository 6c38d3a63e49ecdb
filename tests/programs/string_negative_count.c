// A negative count is a runtime error.
#include "vexil.h"

void __MAIN(void) {
    __vxDebugStmt(1, (unsigned)_flen(_fleft(__vxStrConst("hello"), 0)));
    __vxDebugStmt(2, (unsigned)_flen(_fleft(__vxStrConst("hello"), -1)));
}
