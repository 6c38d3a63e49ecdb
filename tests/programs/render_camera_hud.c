// A camera renders into its viewport over the 2D drawn before, and a HUD drawn after the render
// lies on top of it; CameraProject gives viewport coordinates; EntityInView tests the frustum;
// camera and light commands refuse other kinds.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    _fsetbuffer(_fbackbuffer());
    _fcolor(0, 255, 0);
    _frect(0, 0, 64, 48, 1);
    int camera = _fcreatecamera(0);
    _fcameraviewport(camera, 16, 8, 32, 24);
    _fcameraclscolor(camera, 255, 0, 0);
    _frenderworld(1);
    _fcolor(0, 0, 255);
    _frect(20, 10, 4, 4, 1);
    show(1, _freadpixel(2, 2, 0) & 0xFFFFFF);
    show(2, _freadpixel(40, 28, 0) & 0xFFFFFF);
    show(3, _freadpixel(21, 11, 0) & 0xFFFFFF);
    show(4, _ftrisrendered());
    // 32 x 24 viewport: view 2 x 1.5 at the near range 1.
    _fcameraproject(camera, 1, 0.5f, 2);
    show(5, (int)(_fprojectedx() * 1000 + 0.5f));
    show(6, (int)(_fprojectedy() * 1000 + 0.5f));
    show(7, (int)_fprojectedz());
    _fcameraproject(camera, 0, 0, -1);
    show(8, _fprojectedx() == 0 && _fprojectedy() == 0 && _fprojectedz() == 0);
    int light = _fcreatelight(3, 0);
    _flightconeangles(light, 10, 20);
    _flightcolor(light, 255, 128, 0);
    _flightrange(light, 10);
    show(9, _fentityinview(light, camera));
    _fpositionentity(light, 0, 0, 5, 0);
    show(10, _fentityinview(light, camera));
    _fcameraprojmode(camera, 0);
    _fcolor(0, 255, 0);
    _frect(0, 0, 64, 48, 1);
    _frenderworld(1);
    show(11, _freadpixel(40, 28, 0) & 0xFFFFFF);
    _fcamerazoom(light, 2);
    show(99, 0);
}
