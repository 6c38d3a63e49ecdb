// Unbounded recursion runs into the stack guard.
#pragma GCC diagnostic ignored "-Winfinite-recursion"
#include "vexil.h"

__attribute__((noinline)) static int deeper(volatile int n) {
    volatile char frame[64];
    frame[0] = (char)n;
    return deeper(n + 1) + frame[0];
}

void __MAIN(void) {
    __vxDebugStmt(deeper(0), 0);
}
