// A released string's reference no longer denotes a string.
#include "vexil.h"

void __MAIN(void) {
    vx_str text = __vxStrConst("gone");
    __vxStrRelease(text);
    __vxDebugStmt(1, 0);
    __vxDebugStmt(2, __vxStrToInt(text));
}
