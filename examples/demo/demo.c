// The bundled demo: a program that reports what it computes through the debugger's
// statement hook (`vexil debug` prints each report as "stmt A B").
#include "vexil.h"

static int isPrime(int n) {
    if (n < 2) return 0;
    for (int d = 2; d * d <= n; ++d)
        if (__vxMod(n, d) == 0) return 0;
    return 1;
}

void __MAIN(void) {
    // The primes below 40, as (position, prime).
    int found = 0;
    for (int n = 2; n < 40; ++n)
        if (isPrime(n)) __vxDebugStmt(++found, n);

    // Powers of two from the runtime's float power, then their absolute differences from 1000.
    for (int k = 8; k <= 11; ++k) {
        int power = (int)__vxFPow(2.0f, (float)k);
        __vxDebugStmt(power, __vxAbs(power - 1000));
    }

    // Single-precision arithmetic: 2^24 + 1 rounds back to 2^24.
    volatile float big = 16777216.0f;
    volatile float sum = big + 1.0f;
    __vxDebugStmt((int)(sum - big), 0);
}
