/* Hierarchies deeper and wider than a call stack could walk: a 3DS keyframer chain of 100,000
   dummy nodes ending in a mesh, a 3DS file of 60,000 objects, and a chain of 100,000 pivots
   that the program parents itself. Each loads, flattens, copies and frees. */
#include "records.h"

static vx_str model(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int flat = _floadmesh(model("models/chain.3ds"), 0);
    show(1, flat != 0 && _fcountchildren(flat) == 0);
    show(2, _fcountsurfaces(flat));
    _ffreeentity(flat);

    int chain = _floadanimmesh(model("models/chain.3ds"), 0);
    show(3, _fcountchildren(chain));
    int tip = _ffindchild(chain, text("Tip"));
    int depth = 0;
    for (int e = tip; e && e != chain; e = _fgetparent(e)) ++depth;
    show(4, depth);
    show(5, _fcountsurfaces(tip));
    int copy = _fcopyentity(chain, 0);
    show(6, _ffindchild(copy, text("Tip")) != 0);
    _ffreeentity(chain);
    _ffreeentity(copy);

    int objects = _floadmesh(model("models/objects.3ds"), 0);
    int vertices = 0;
    for (int s = 1; s <= _fcountsurfaces(objects); ++s) vertices += _fcountvertices(_fgetsurface(objects, s));
    show(7, vertices);
    _ffreeentity(objects);
    objects = _floadanimmesh(model("models/objects.3ds"), 0);
    show(8, _fcountchildren(objects));
    _ffreeentity(objects);

    int root = _fcreatepivot(0), last = root;
    for (int i = 0; i < 100000; ++i) last = _fcreatepivot(last);
    _fpositionentity(root, 1, 2, 3, 0);
    show(9, (int)_fentityz(last, 1));
    _fentityparent(root, last, 1);  // a loop
    show(99, 0);
}
