// Bank values in little-endian order, resizing, overlapping copies and bank transfers to and
// from files; ends with a peek past the end of a bank.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    int empty = _fcreatebank(0);
    show(1, _fbanksize(empty));

    int bank = _fcreatebank(10);
    _fpokeint(bank, 0, 1);
    show(10, _fpeekbyte(bank, 0));
    show(11, _fpeekbyte(bank, 1));
    show(12, _fpeekbyte(bank, 3));
    _fpokeint(bank, 6, 0x04030201);  // the last four bytes
    show(13, _fpeekbyte(bank, 6));
    show(14, _fpeekshort(bank, 8));
    show(15, _fpeekint(bank, 5));    // unaligned
    _fpokeshort(bank, 0, -1);
    show(16, _fpeekshort(bank, 0));
    _fpokebyte(bank, 9, 0x1ff);
    show(17, _fpeekbyte(bank, 9));
    _fpokefloat(bank, 1, -2.5f);
    show(18, (int)(_fpeekfloat(bank, 1) * 100));
    show(19, _fpeekint(bank, 1));

    // Shrinking and growing again within the capacity, then beyond it.
    int resized = _fcreatebank(20);
    for (int i = 0; i < 20; ++i) _fpokebyte(resized, i, i + 1);
    _fresizebank(resized, 10);
    show(20, _fbanksize(resized));
    _fresizebank(resized, 20);
    int sum = 0;
    for (int i = 10; i < 20; ++i) sum += _fpeekbyte(resized, i);
    show(21, sum);
    show(22, _fpeekbyte(resized, 9));
    _fresizebank(resized, 1000);
    show(23, _fpeekbyte(resized, 9));
    show(24, _fpeekbyte(resized, 999));

    // Overlapping copies inside one bank, both ways, and a copy of nothing at the end.
    int shift = _fcreatebank(6);
    for (int i = 0; i < 6; ++i) _fpokebyte(shift, i, i + 1);  // 1 2 3 4 5 6
    _fcopybank(shift, 0, shift, 1, 4);                        // 1 1 2 3 4 6
    show(30, _fpeekint(shift, 0));
    _fcopybank(shift, 2, shift, 0, 4);                        // 2 3 4 6 4 6
    show(31, _fpeekint(shift, 0));
    _fcopybank(shift, 6, bank, 10, 0);
    _fcopybank(shift, 0, bank, 6, 4);
    show(32, _fpeekint(bank, 6));

    // WriteBytes and ReadBytes through a file; the read comes up short.
    int file = _fwritefile(s("bank.bin"));
    show(40, _fwritebytes(shift, file, 1, 5));
    _fclosefile(file);
    int back = _fcreatebank(8);
    file = _freadfile(s("bank.bin"));
    show(41, _freadbytes(back, file, 2, 6));
    show(42, _fpeekint(back, 0));
    show(43, _fpeekint(back, 4));
    _fclosefile(file);

    _ffreebank(bank);
    _ffreebank(bank);  // freeing twice is no error
    show(50, _fpeekint(shift, 3));  // "Offset out of range": bytes 3 to 6 of 6
}
