// Files still open when a runtime error ends the program keep everything written to them.
#include "vexil.h"

void __MAIN(void) {
    int file = _fwritefile(__vxStrConst((void*)"kept.txt"));
    _fwriteline(file, __vxStrConst((void*)"written before the error"));
    int readWrite = _fopenfile(__vxStrConst((void*)"kept.txt"));
    _fseekfile(readWrite, 0);
    _fruntimeerror(__vxStrConst((void*)"stopped"));
}
