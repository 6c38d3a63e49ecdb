// A 640 x 480 full-screen display on a larger screen: draws quadrants to find on the screen,
// flips, saves the canvas, then reports each mouse position it sees (stmt 9: x * 10000 + y)
// until the test ends it.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

void __MAIN(void) {
    _fapptitle(s("vexil full screen"), s(""));
    _fgraphics(640, 480, 32, 1);
    _fsetbuffer(_fbackbuffer());
    _fclscolor(20, 40, 60);
    _fcls();
    _fcolor(255, 0, 0);
    _frect(0, 0, 320, 240, 1);
    _fcolor(0, 255, 0);
    _frect(600, 440, 40, 40, 1);
    _fcolor(255, 255, 255);
    _fplot(321, 241);
    _fflip(0);
    _fsavebuffer(_ffrontbuffer(), s("canvas.bmp"));
    int last = -1;
    for (int i = 0; i < 400; ++i) {
        int position = _fmousex() * 10000 + _fmousey();
        if (position != last) show(9, position);
        last = position;
        _fdelay(50);
    }
}
