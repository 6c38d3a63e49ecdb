// Opening modes, positions, seeking past the end, end of file, and CopyStream between files.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    show(1, _freadfile(s("missing.bin")));
    show(2, _fopenfile(s("missing.bin")));
    show(3, _ffiletype(s("missing.bin")));

    int file = _fwritefile(s("seek.bin"));
    _fwriteint(file, 0x44434241);
    _fclosefile(file);
    file = _fopenfile(s("seek.bin"));
    show(10, _fseekfile(file, 10));
    show(11, _ffilepos(file));
    show(12, _feof(file));
    _fwritebyte(file, 0x5a);  // the gap reads as zero bytes
    show(13, _ffilepos(file));
    show(14, _fseekfile(file, -1));
    show(15, _fseekfile(file, 1));
    show(16, _freadbyte(file));   // 'B'
    _fwritebyte(file, 0x62);      // replaces 'C': one position for both directions
    show(17, _freadbyte(file));   // 'D'
    show(18, _ffilepos(file));
    _fclosefile(file);

    int empty = _fwritefile(s("empty.bin"));
    _fclosefile(empty);
    empty = _freadfile(s("empty.bin"));
    show(20, _feof(empty));
    show(21, _feof(empty));
    _fclosefile(empty);

    // WriteFile truncates at once; OpenFile truncates nothing.
    file = _fwritefile(s("truncated.bin"));
    _fwriteint(file, 7);
    _fclosefile(file);
    file = _fopenfile(s("truncated.bin"));
    show(30, _ffilesize(s("truncated.bin")));
    _fclosefile(file);
    file = _fwritefile(s("truncated.bin"));
    show(31, _ffilesize(s("truncated.bin")));
    _fwritebyte(file, 9);
    _fclosefile(file);

    // 40000 bytes copied with the default buffer size: 16384, 16384, then 7232. The target
    // needs bytes at its position, since a stream at its end stops the copy.
    int big = _fwritefile(s("big.bin"));
    int copy = _fwritefile(s("big-copy.bin"));
    for (int i = 0; i < 10000; ++i) {
        _fwriteint(big, i);
        _fwriteint(copy, -1);
    }
    _fclosefile(big);
    _fclosefile(copy);
    int source = _freadfile(s("big.bin"));
    copy = _fopenfile(s("big-copy.bin"));
    _fcopystream(source, copy, 16384);
    show(40, _ffilepos(source));
    show(41, _ffilepos(copy));
    _fclosefile(copy);
    _fclosefile(source);
    copy = _freadfile(s("big-copy.bin"));
    int matches = 1;
    for (int i = 0; i < 10000; ++i) matches &= _freadint(copy) == i;
    show(42, matches);
    show(43, _feof(copy));
    _fclosefile(copy);

    // The copy stops at the first short read, and never starts when either stream is at its end.
    source = _freadfile(s("seek.bin"));
    int target = _fopenfile(s("big-copy.bin"));
    _fseekfile(target, 40000);
    _fcopystream(source, target, 4);
    show(50, _ffilepos(source));
    int writeOnly = _fwritefile(s("write-only.bin"));
    _fcopystream(source, writeOnly, 4);
    show(51, _ffilepos(source));
    _fclosefile(writeOnly);
    _fseekfile(target, 0);
    _fcopystream(source, target, 4);  // 4, 4, then 3
    show(52, _ffilepos(source));
    show(53, _ffilepos(target));
    _fclosefile(source);
    _fclosefile(target);
    _fdeletefile(s("big.bin"));
    _fdeletefile(s("big-copy.bin"));
}
