// Paints the window, runs the start dialog (answered by the test with the keyboard), prints
// its result and saves the front buffer, which must show the picture from before the dialog.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fapptitle(s("vexil netgame"), s(""));
    _fgraphics(640, 480, 32, 2);
    _fclscolor(20, 40, 60);
    _fcls();
    _fflip(0);
    __vxDebugStmt(1, (unsigned)_fstartnetgame());
    _fsavebuffer(_ffrontbuffer(), s("after.bmp"));
    _fstopnetgame();
}
