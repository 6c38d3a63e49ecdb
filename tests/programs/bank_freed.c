// A freed bank's handle is not a bank any more.
#include "vexil.h"

void __MAIN(void) {
    int bank = _fcreatebank(4);
    _ffreebank(bank);
    _fpeekbyte(bank, 0);
    __vxDebugStmt(99, 0);
}
