// An integer division by zero in program code.
#include "vexil.h"

volatile int zero;
volatile int dividend = 1000;

void __MAIN(void) {
    __vxDebugStmt(dividend / zero, 0);
}
