// Cameras whose viewports reach past every edge of the int range render only what lies in the
// buffer: nothing for a viewport that starts past the buffer or ends before it, the whole buffer
// for one that covers it, nothing for a negative size.
#include "records.h"

#define MAX 2147483647
#define MIN (-MAX - 1)

static int rendered(int camera, int x, int y, int width, int height) {
    _fsetbuffer(_fbackbuffer());
    _fcolor(0, 255, 0);
    _frect(0, 0, 64, 48, 1);
    _fcameraviewport(camera, x, y, width, height);
    _frenderworld(1);
    return (_freadpixel(0, 0, 0) & 0xFFFFFF) == 0xFF0000 && (_freadpixel(63, 47, 0) & 0xFFFFFF) == 0xFF0000;
}

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int camera = _fcreatecamera(0);
    _fcameraclscolor(camera, 255, 0, 0);
    show(1, rendered(camera, MAX, MAX, MAX, MAX));
    show(2, rendered(camera, MIN, MIN, MAX, MAX));
    show(3, rendered(camera, -8, -8, MAX, MAX));
    show(4, rendered(camera, 8, 8, -16, MIN));
    show(5, (_freadpixel(32, 24, 0) & 0xFFFFFF) == 0x00FF00);
    show(6, rendered(camera, 0, 0, 64, 48));
}
