// A 2D game of a bundle: loads a PNG (FreeImage) and a JPEG shipped beside it, draws them with
// text (the bundled fonts), saves the frame and tries a movie, which a bundle without movies
// can't open (stmt 1 0).
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fgraphics(320, 240, 32, 2);
    _fclscolor(30, 60, 90);
    _fcls();
    _fdrawimage(_floadimage(s("pngsuite_basn3p08.png")), 10, 10, 0);
    _fdrawblock(_floadimage(s("oa_ceilingtech02_d.jpg")), 60, 60, 0);
    _fcolor(255, 255, 0);
    _ftext(10, 200, s("bundled"), 0, 0);
    _fflip(0);
    _fsavebuffer(_ffrontbuffer(), s("frame2d.bmp"));
    __vxDebugStmt(1, (unsigned)_fopenmovie(s("missing.avi")));
}
