/* 3DS and X model files from program code: LoadMesh makes one mesh of a file, LoadAnimMesh
   keeps its hierarchy (meshes, frames and their places) and its animation; files cut short
   load nothing. */
#include "records.h"

static vx_str model(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int box = _floadmesh(model("models/Sample.3DS"), 0);
    show(1, box != 0);
    show(2, _fcountsurfaces(box));
    show(3, _fcounttriangles(_fgetsurface(box, 1)));
    show(4, _fcountvertices(_fgetsurface(box, 1)));
    int tree = _floadanimmesh(model("MODELS\\sample.3ds"), 0);
    show(5, _fcountchildren(tree));
    show(6, !differs(_fentityname(_fgetchild(tree, 1)), "Box"));
    show(7, _fanimlength(tree));

    int x = _floadanimmesh(model("models/SAMPLE.X"), 0);
    show(8, _fcountsurfaces(x));
    show(9, _fcountchildren(x));
    int body = _ffindchild(x, text("Body"));
    show(10, _fcountsurfaces(body));
    show(11, _fcounttriangles(_fgetsurface(body, 1)));
    show(12, (int)_fentityx(body, 1)); /* posed by its only key, (1, 2, 3) */
    show(13, _ffindchild(x, text("Arm")) != 0);
    show(14, _fanimlength(x));
    int flat = _floadmesh(model("models/sample.x"), 0);
    show(15, _fcountchildren(flat));

    show(16, _floadmesh(model("models/cut.3ds"), 0));
    show(17, _floadanimmesh(model("models/cut.x"), 0));
}
