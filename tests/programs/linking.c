// Linking: forward references, absolute references with addends, and a program function that
// shadows a runtime command of the same linker name.
#include "vexil.h"

static int later(int x);
static int table[8] = {10, 11, 12, 13, 14, 15, 16, 17};
static int* const fourth = &table[3];            // absolute reference with an addend
static int (*const forward)(int) = later;        // absolute reference to a later function

void _fend(void) { __vxDebugStmt(77, 0); }       // shadows the command End

void __MAIN(void) {
    __vxDebugStmt(*fourth, forward(5));
    _fend();
    __vxDebugStmt(later(1), 0);
}

static int later(int x) { return x * 2; }
