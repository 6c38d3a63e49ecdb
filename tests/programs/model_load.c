/* Native model files from program code: LoadAnimMesh keeps the file's node tree (names,
   children, places), LoadMesh makes one mesh of it; names are found whatever their separators
   and letter case. A file cut short, a missing file and a name whose extension has no loader
   load nothing. LoadAnimSeq appends the sequences of a file to an animator by object name. */
#include "records.h"

static vx_str model(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int tree = _floadanimmesh(model("MODELS\\sample.v3d"), 0);
    show(1, tree != 0);
    show(2, _fcountchildren(tree));
    show(3, !differs(_fentityname(tree), "root"));
    int bone = _ffindchild(tree, text("bone2"));
    show(4, bone != 0 && _fgetparent(bone) == tree);
    show(5, (int)_fentityx(bone, 1));

    int flat = _floadmesh(model("models/Sample.V3D"), tree);
    show(6, flat != 0 && _fgetparent(flat) == tree);
    show(7, _fcountchildren(flat));

    show(8, _floadmesh(model("models/cut.v3d"), 0));
    show(9, _floadmesh(model("models/missing.v3d"), 0));
    show(10, _floadanimmesh(model("models/grid.md5"), 0));
    show(11, _floadmesh(model("models/grid"), 0));
    show(12, _floadmesh(model("models/grid.v3d"), 0) != 0);

    show(13, _floadanimseq(tree, model("Models/SAMPLE.v3d")));
    show(14, _floadanimseq(tree, model("models/missing.v3d")));
    show(15, _floadanimseq(_fcreatepivot(0), model("models/sample.v3d")));
}
