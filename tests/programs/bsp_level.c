/* A real level (Debian's OpenArena ps37ctf, extracted beside the module with two of the
   textures it names): loading with its textures and lightmaps, a camera inside it drawing,
   the lighting switches, a pick and a falling sphere meeting its floor, and the errors. */
#include "records.h"

static vx_str level(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics3d(160, 120, 0, 2);
    show(1, _floadbsp(level("bsp/missing.bsp"), 0, 0));
    show(2, _floadbsp(level("bsp/concrete.jpg"), 0, 0));
    int textures = _factivetextures();
    int map = _floadbsp(level("BSP\\PS37CTF.bsp"), 0.5f, 0);
    show(3, map != 0);
    // Ten lightmaps and the two textures found beside the map.
    show(4, _factivetextures() - textures);

    // Inside leaf 231 (cluster 100), looking along +z: some of the level, not all of it.
    int camera = _fcreatecamera(0);
    _fcameraclscolor(camera, 255, 0, 255);
    _fpositionentity(camera, -352, 184, 400, 0);
    _frenderworld(1);
    int seen = _ftrisrendered();
    show(5, seen > 0);
    show(6, (_freadpixel(80, 60, _fbackbuffer()) & 0xFFFFFF) != 0xFF00FF);
    _fbsplighting(map, 0);
    _fbspambientlight(map, 255, 255, 255);
    _frenderworld(1);
    show(7, _ftrisrendered() == seen);
    _fbsplighting(map, 1);

    // A pick straight down from the camera's place hits the level's floor.
    _fentitypickmode(map, 2, 1);
    show(8, _flinepick(-352, 184, 400, 0, -1000, 0, 0) == map);
    show(9, _fpickedy() < 184);
    // A sphere falling from there stops on the floor where the pick hit it.
    int ball = _fcreatepivot(0);
    _fentitytype(ball, 1, 0);
    _fentityradius(ball, 8);
    _fentitytype(map, 2, 0);
    _fcollisions(1, 2, 2, 1);
    _fpositionentity(ball, -352, 184, 400, 0);
    _fupdateworld(1);
    _fmoveentity(ball, 0, -1000, 0);
    _fupdateworld(1);
    show(10, _fcountcollisions(ball) > 0 && _fcollisionentity(ball, 1) == map);
    show(11, (int)(_fentityy(ball, 1) - _fpickedy() + 0.5f));

    _fcopyentity(map, 0);
    _ffreeentity(map);
    _frenderworld(1);
    show(12, _ftrisrendered() == seen);
    _fbsplighting(_fcreatepivot(0), 0);
}
