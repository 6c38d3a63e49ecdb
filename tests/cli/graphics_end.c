// Opens a display, draws, flips and ends: a run that must print nothing of its own.
#include "vexil.h"

void __MAIN(void) {
    _fgraphics(320, 240, 32, 2);
    _fcolor(255, 128, 0);
    _frect(10, 10, 100, 50, 1);
    _fflip(0);
    _fsavebuffer(_ffrontbuffer(), __vxStrConst((void*)"frame.bmp"));
}
