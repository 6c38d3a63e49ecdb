// Loops forever without ever calling the runtime; only an interrupt from outside ends it.
#include "vexil.h"

void __MAIN(void) {
    _fdebuglog(__vxStrConst((void*)"looping"));
    for (volatile int turns = 0;; ++turns) {
    }
}
