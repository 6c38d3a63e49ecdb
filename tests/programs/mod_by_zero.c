// The runtime's remainder by zero reports the same error as the processor's.
#include "vexil.h"

void __MAIN(void) {
    __vxDebugStmt(__vxMod(-7, 3), __vxMod(7, -3));
    __vxDebugStmt(__vxMod(1, 0), 0);
}
