// LoadFont of the font file the command line names (a relative path with "\" separators).
#include "vexil.h"

static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    int font = _floadfont(_fcommandline(), 20, 0, 0, 0);
    show(1, font != 0);
    _fsetfont(font);
    show(2, _ffontheight());
    // The file's face is monospaced, unlike the face chosen for an unknown family.
    show(3, _fstringwidth(s("iiii")) == _fstringwidth(s("WWWW")));
}
