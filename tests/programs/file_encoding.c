// Every value encoding written to a file and read back; the file's bytes are compared too.
// Each check prints "stmt LINE VALUE"; string checks print 1 when the text is as expected.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int same(vx_str a, const char* b) { return __vxStrCompare(a, s(b)) == 0; }

void __MAIN(void) {
    int out = _fwritefile(s("values.bin"));
    _fwritebyte(out, 255);
    _fwritebyte(out, 0x1234);
    _fwriteshort(out, -1);
    _fwriteshort(out, 0x12345);
    _fwriteint(out, 1);
    _fwriteint(out, -2);
    _fwritefloat(out, 1.0f);
    _fwritefloat(out, -2.5f);
    _fwritestring(out, s("abc"));
    _fwritestring(out, s(""));
    _fwriteline(out, s("abc"));
    _fwriteline(out, s(""));
    show(1, _feof(out));  // write-only files are always at their end
    _fclosefile(out);

    int in = _freadfile(s("values.bin"));
    show(10, _freadbyte(in));
    show(11, _freadbyte(in));
    show(12, _freadshort(in));
    show(13, _freadshort(in));
    show(14, _freadint(in));
    show(15, _freadint(in));
    show(16, (int)(_freadfloat(in) * 100));
    show(17, (int)(_freadfloat(in) * 100));
    show(18, same(_freadstring(in), "abc"));
    show(19, same(_freadstring(in), ""));
    show(20, _freadavail(in));
    show(21, _feof(in));
    show(22, same(_freadline(in), "abc"));
    show(23, same(_freadline(in), ""));
    show(24, _feof(in));
    show(25, _freadint(in));
    show(26, (int)(_freadfloat(in) * 100));
    show(27, _freadbyte(in));
    show(28, same(_freadline(in), ""));
    show(29, same(_freadstring(in), ""));
    _fclosefile(in);

    // Left open: the end of the program closes it and its bytes reach the disk.
    int left = _fwritefile(s("left-open.bin"));
    _fwriteint(left, 0x04030201);
}
