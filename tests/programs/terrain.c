// A terrain through its commands: sizes, heights and their wrap, the surface under a world
// point of a scaled terrain, a pick and a ball resting on its slope, a heightmap saved by the
// program and loaded back, a render, and a pivot refused as a terrain. Floats print in
// thousandths.
#include "records.h"

static int milli(float value) { return (int)(value * 1000.0f + (value < 0 ? -0.5f : 0.5f)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int terrain = _fcreateterrain(8, 0);
    show(1, _fterrainsize(terrain));
    // A slope rising 32 levels per grid step along x (the column x = 8 is x = 0 again).
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) _fmodifyterrain(terrain, x, z, (x * 32 + 0.5f) / 255, 0);
    show(2, milli(_fterrainheight(terrain, 4, 2)));
    show(3, milli(_fterrainheight(terrain, 8, 2)));
    _fmodifyterrain(terrain, 0, 3, 1, 1);
    show(4, milli(_fterrainheight(terrain, 8, 3)));
    _fmodifyterrain(terrain, 8, 3, 0, 1);
    show(5, milli(_fterrainheight(terrain, 0, 3)));
    show(6, milli(_fterrainheight(terrain, 9, 0)));
    show(7, milli(_fterrainheight(terrain, -1, 0)));
    _fmodifyterrain(terrain, 9, 0, 1, 0);  // ignored

    _fscaleentity(terrain, 10, 20, 10, 0);
    show(10, milli(_fterrainx(terrain, 45, 100, 25)));
    show(11, milli(_fterrainy(terrain, 45, 100, 25)));
    show(12, milli(_fterrainz(terrain, 45, 100, 25)));

    _fentitypickmode(terrain, 2, 1);
    show(20, _flinepick(35, 100, 25, 0, -200, 0, 0) == terrain);
    show(21, milli(_fpickedy()));
    show(22, milli(_fpickednx()));
    show(23, milli(_fpickedny()));

    int ball = _fcreatepivot(0);
    _fentityradius(ball, 1);
    _fpositionentity(ball, 35, 30, 25, 0);
    _fentitytype(ball, 1, 0);
    _fentitytype(terrain, 2, 0);
    _fcollisions(1, 2, 2, 1);
    _fpositionentity(ball, 35, 0, 25, 0);
    _fupdateworld(1);
    show(30, _fentitycollided(ball, 2) == terrain);
    show(31, milli(_fentityy(ball, 0)));

    // A grey heightmap: every height 128 / 255.
    int image = _fcreateimage(16, 16, 1);
    _fsetbuffer(_fimagebuffer(image, 0));
    _fcolor(128, 100, 20);
    _frect(0, 0, 16, 16, 1);
    _fsaveimage(image, text("grey.bmp"), 0);
    _fsetbuffer(_fbackbuffer());
    int loaded = _floadterrain(text("grey.bmp"), 0);
    _fdeletefile(text("grey.bmp"));
    show(40, _fterrainsize(loaded));
    show(41, milli(_fterrainheight(loaded, 5, 11)));
    _fhideentity(loaded);

    int camera = _fcreatecamera(0);
    _fpositionentity(camera, 40, 60, -40, 0);
    _frotateentity(camera, 40, 0, 0, 0);
    _fterraindetail(terrain, 50, 1);
    _fterrainshading(terrain, 1);
    _frenderworld(1);
    show(50, _ftrisrendered() > 0);
    show(51, _fstats3d(1) >= 4);
    show(52, _fstats3d(2) <= 50);

    show(60, _fterrainsize(ball));
    show(99, 0);
}
