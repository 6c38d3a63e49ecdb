// Waits forever in short delays; only a request from outside ends it.
#include "vexil.h"

void __MAIN(void) {
    _fdebuglog(__vxStrConst((void*)"looping"));
    for (;;) _fdelay(10);
}
