// A read through a null pointer.
#include "vexil.h"

int* volatile nowhere;

void __MAIN(void) {
    __vxDebugStmt(*nowhere, 0);
}
