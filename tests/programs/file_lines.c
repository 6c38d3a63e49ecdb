// Text lines with CR anywhere, and length-prefixed strings cut short by the end of the file.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int same(vx_str a, const char* b) { return __vxStrCompare(a, s(b)) == 0; }

// Writes raw bytes one at a time, so a file holds exactly the array, with no line end or length
// prefix added. It closes the file before the caller reopens it for reading.
static void writeBytes(const char* name, const unsigned char* bytes, int count) {
    int file = _fwritefile(s(name));
    for (int i = 0; i < count; ++i) _fwritebyte(file, bytes[i]);
    _fclosefile(file);
}

void __MAIN(void) {
    // The 10s split this into a 13 b 13, then 13 c 13 d, then nothing, then an unterminated x. The
    // expected texts leave out every 13, wherever it stands.
    static const unsigned char lines[] = {'a', 13, 'b', 13, 10, 13, 'c', 13, 'd', 10, 10, 'x'};
    writeBytes("lines.txt", lines, sizeof lines);
    int in = _freadfile(s("lines.txt"));
    // Each read moves the file position, so these checks depend on their order.
    show(1, same(_freadline(in), "ab"));
    show(2, same(_freadline(in), "cd"));
    show(3, same(_freadline(in), ""));
    show(4, _feof(in));
    show(5, same(_freadline(in), "x"));
    show(6, _feof(in));
    _fclosefile(in);

    // Length 10, then only three of the bytes.
    static const unsigned char cut[] = {10, 0, 0, 0, 'a', 'b', 'c'};
    writeBytes("cut.bin", cut, sizeof cut);
    in = _freadfile(s("cut.bin"));
    show(10, same(_freadstring(in), "abc"));
    show(11, _feof(in));
    _fclosefile(in);

    // A length and no text; a length cut short; a negative length.
    static const unsigned char noText[] = {5, 0, 0, 0};
    writeBytes("no-text.bin", noText, sizeof noText);
    in = _freadfile(s("no-text.bin"));
    show(20, same(_freadstring(in), ""));
    // A position of 4 means that just the length prefix was consumed.
    show(21, _ffilepos(in));
    _fclosefile(in);

    // Two of the four length bytes.
    static const unsigned char halfLength[] = {3, 0};
    writeBytes("half-length.bin", halfLength, sizeof halfLength);
    in = _freadfile(s("half-length.bin"));
    show(30, same(_freadstring(in), ""));
    show(31, _feof(in));
    _fclosefile(in);

    // The four 0xff bytes are -1 as a signed length.
    static const unsigned char negative[] = {0xff, 0xff, 0xff, 0xff, 'a'};
    writeBytes("negative.bin", negative, sizeof negative);
    in = _freadfile(s("negative.bin"));
    show(40, same(_freadstring(in), ""));
    // Prints 97, the 'a', if the failed string read consumed the length alone.
    show(41, _freadbyte(in));
    _fclosefile(in);
}
