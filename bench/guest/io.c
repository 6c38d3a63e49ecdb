/* Ten million ints written to a file with WriteInt and read back with ReadInt, then a 16 MB
   bank filled with PokeInt and read with PeekInt. Statements 1 to 5 mark the phases. */
#include "io.h"
#include "vexil.h"

void __MAIN(void) {
    vx_str name = __vxStrConst((void*)"ints.bin");
    __vxDebugStmt(1, 0);
    int out = _fwritefile(__vxStrLoad(&name));
    for (int i = 0; i < IO_BENCH_INTS; ++i) _fwriteint(out, i);
    _fclosefile(out);
    __vxDebugStmt(2, 0);
    int in = _freadfile(__vxStrLoad(&name));
    unsigned sum = 0;
    for (int i = 0; i < IO_BENCH_INTS; ++i) sum += (unsigned)_freadint(in);
    _fclosefile(in);
    __vxDebugStmt(3, sum);
    int bank = _fcreatebank(IO_BENCH_BANK_BYTES);
    for (int offset = 0; offset < IO_BENCH_BANK_BYTES; offset += 4) _fpokeint(bank, offset, offset);
    __vxDebugStmt(4, 0);
    for (int offset = 0; offset < IO_BENCH_BANK_BYTES; offset += 4) sum += (unsigned)_fpeekint(bank, offset);
    __vxDebugStmt(5, sum);
}
