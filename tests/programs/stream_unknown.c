// A closed file's handle is not a stream any more.
#include "vexil.h"

void __MAIN(void) {
    int file = _fwritefile(__vxStrConst((void*)"closed.bin"));
    _fclosefile(file);
    _fwriteint(file, 1);
    __vxDebugStmt(99, 0);
}
