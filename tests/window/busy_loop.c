// Loops forever without calling the runtime: only an interrupted CPU ends it.
#include "vexil.h"

void __MAIN(void) {
    _fdebuglog(__vxStrConst((void*)"looping"));
    for (volatile int turns = 0;; ++turns) {
    }
}
