/* A level whose faces name lightmaps that were kept outside the file (its lightmap lump is
   empty) loads; its faces draw without lightmaps, with the lighting switches as for any level. */
#include "records.h"

static vx_str model(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics3d(160, 120, 0, 2);
    int textures = _factivetextures();
    int map = _floadbsp(model("models/outside_lightmaps.bsp"), 0, 0);
    show(1, map != 0);
    // No lightmaps, and none of the textures it names is beside it.
    show(2, _factivetextures() - textures);
    int camera = _fcreatecamera(0);
    _fpositionentity(camera, -32, 100, -32, 0);
    _frotateentity(camera, 90, 0, 0, 0);
    _frenderworld(1);
    show(3, _ftrisrendered());
    _fbsplighting(map, 0);
    _frenderworld(1);
    show(4, _ftrisrendered());
}
