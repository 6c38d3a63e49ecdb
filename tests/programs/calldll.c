// CallDLL into the example library beside the program, found from a Windows-style name.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    int in = _fcreatebank(5);
    for (int i = 0; i < 5; ++i) _fpokebyte(in, i, 'a' + i);
    int out = _fcreatebank(3);

    show(1, _fcalldll(s("bankops.dll"), s("ReverseBytes"), in, out));
    show(2, _fpeekbyte(out, 0));
    show(3, _fpeekbyte(out, 2));
    show(4, _fcalldll(s("BankOps.DLL"), s("SumBytes"), in, 0));
    show(5, _fcalldll(s("bankops"), s("SumBytes"), 0, out));  // no input: -1
    show(6, _fcalldll(s("bankops.dll"), s("NoSuchFunction"), in, out));
    show(7, _fcalldll(s("no-such-library.dll"), s("SumBytes"), in, out));
    vx_str same = s("bankops.dll");
    show(8, _fcalldll(same, same, in, out));  // one string for both names
    _fcalldll(s("bankops.dll"), s("SumBytes"), in, 12345);  // "vxBank does not exist"
    show(99, 0);
}
