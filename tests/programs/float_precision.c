// Program code computes x87 arithmetic in single precision: 2^24 + 1 rounds to 2^24.
#include "vexil.h"

volatile float big = 16777216.0f;
volatile int one = 1;

void __MAIN(void) {
    // The sum stays on the x87 stack; only the precision control can round it.
    int difference;
    __asm__ volatile("flds %1\n\tfildl %2\n\tfaddp\n\tfsubs %1\n\tfistpl %0"
                     : "=m"(difference) : "m"(big), "m"(one));
    __vxDebugStmt(difference, 0);
    float half = __vxFAbs(-0.5f) + __vxFSgn(-2.0f);  // float results come back on the x87 stack
    __vxDebugStmt((int)(half * 4), (int)__vxFPow(2.0f, 10.0f));
}
