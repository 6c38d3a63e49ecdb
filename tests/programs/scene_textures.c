// Graphics3D makes a scene; textures follow the device's size rules and give their frames as
// buffers; a brush keeps its texture's set alive; freed handles, and those of a scene that
// was closed, no longer exist.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int texture = _fcreatetexture(100, 50, 4, 2);
    show(1, _ftexturewidth(texture));
    show(2, _ftextureheight(texture));
    show(3, _factivetextures());
    int buffer = _ftexturebuffer(texture, 1);
    _fsetbuffer(buffer);
    _fcolor(10, 20, 30);
    _fplot(3, 3);
    show(4, _freadpixel(3, 3, buffer) & 0xFFFFFF);
    show(5, _ftexturebuffer(texture, 2));
    _fsetbuffer(_fbackbuffer());
    int brush = _fcreatebrush(255, 128, 0);
    _fbrushtexture(brush, texture, 0, 0);
    _ffreetexture(texture);
    show(6, _factivetextures());
    _ffreebrush(brush);
    show(7, _factivetextures());
    int kept = _fcreatetexture(8, 8, 1, 1);
    _fgraphics3d(64, 48, 0, 2);  // a new scene: the old one's textures are gone
    show(8, _factivetextures());
    _fendgraphics();
    _ftexturewidth(kept);
    show(99, 0);
}
