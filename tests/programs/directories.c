// Directories, file queries with Windows-style names in the wrong letter case, CopyFile and
// DeleteFile, and the listing of a folder.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int same(vx_str a, const char* b) { return __vxStrCompare(a, s(b)) == 0; }

static void writeText(const char* name, const char* text) {
    int file = _fwritefile(s(name));
    _fwriteline(file, s(text));
    _fclosefile(file);
}

// The last byte of CurrentDir, through a scratch file.
static int lastByteOfCurrentDir(void) {
    int file = _fwritefile(s("scratch.bin"));
    _fwritestring(file, _fcurrentdir());
    _fclosefile(file);
    file = _freadfile(s("scratch.bin"));
    _fseekfile(file, _ffilesize(s("scratch.bin")) - 1);
    int last = _freadbyte(file);
    _fclosefile(file);
    _fdeletefile(s("scratch.bin"));
    return last;
}

void __MAIN(void) {
    _fcreatedir(s("Data"));
    _fcreatedir(s("DATA\\Levels"));
    writeText("data\\levels\\One.TXT", "first");  // 7 bytes
    writeText("Data/Notes.txt", "abc");            // 5 bytes
    show(1, _ffiletype(s("data")));
    show(2, _ffiletype(s("DATA\\LEVELS\\one.txt")));
    show(3, _ffilesize(s("data\\levels\\ONE.txt")));
    show(4, _ffilesize(s("data\\levels")));
    show(5, _ffiletype(s("data\\nothing.txt")));
    show(6, _ffilesize(s("data\\nothing.txt")));
    show(7, _ffilesize(s("DATA\\n*.T?T")));
    show(8, _ffiletype(s("DATA\\n*.T?T")));
    show(9, _ffilesize(s("data\\*.zip")));

    int dir = _freaddir(s("data\\"));
    show(10, dir != 0);
    show(11, same(_fnextfile(dir), "."));
    show(12, same(_fnextfile(dir), ".."));
    show(13, same(_fnextfile(dir), "Levels"));
    show(14, same(_fnextfile(dir), "Notes.txt"));
    show(15, same(_fnextfile(dir), ""));
    show(16, same(_fnextfile(dir), ""));
    _fclosedir(dir);
    _fclosedir(dir);
    show(17, _freaddir(s("no-such-folder")));

    // CopyFile replaces the destination; onto itself it keeps the file.
    writeText("copy.txt", "longer text");
    _fcopyfile(s("data\\NOTES.TXT"), s("COPY.txt"));
    show(20, _ffilesize(s("copy.txt")));
    _fcopyfile(s("copy.txt"), s("copy.txt"));
    show(21, _ffilesize(s("copy.txt")));
    _fcopyfile(s("missing.txt"), s("copy.txt"));
    show(22, _ffilesize(s("copy.txt")));

    show(30, lastByteOfCurrentDir());
    _fchangedir(s("DATA\\levels"));
    show(31, _ffiletype(s("one.txt")));
    show(32, lastByteOfCurrentDir());
    _fchangedir(s("..\\.."));
    show(33, _ffiletype(s("Data")));

    // A folder that is not empty stays; files and then the folder go.
    writeText("data\\levels\\two.txt", "2");
    _fdeletedir(s("data\\levels"));
    show(40, _ffiletype(s("data\\levels")));
    _fdeletefile(s("data\\levels\\ONE.txt"));
    _fdeletefile(s("data\\levels\\two.txt"));
    _fdeletedir(s("data\\levels"));
    show(41, _ffiletype(s("data\\levels")));
    _fdeletefile(s("data"));  // not a file: nothing happens
    show(42, _ffiletype(s("data")));

    show(50, same(_fnextfile(dir), "never"));  // a closed listing
}
