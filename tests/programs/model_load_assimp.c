/* Models of today's formats from program code: an OBJ with its material, written by the
   program, loads as one mesh whatever the letter case of its name, and keeps its node as a child
   under LoadAnimMesh; a damaged PLY (a header without its end) loads as nothing with the reason
   in the debug log, and the program goes on. */
#include "records.h"

static void writeLines(const char* name, const char* const* lines, int count) {
    int file = _fwritefile(text(name));
    for (int i = 0; i < count; ++i) _fwriteline(file, text(lines[i]));
    _fclosefile(file);
}

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    static const char* const obj[] = {"mtllib tri.mtl", "v 0 0 0", "v 1 0 0", "v 0 1 0", "o Tri", "usemtl Red",
                                      "f 1 2 3"};
    static const char* const mtl[] = {"newmtl Red", "Kd 1 0 0"};
    static const char* const ply[] = {"ply", "format ascii 1.0", "element vertex 99999999"};
    writeLines("tri.obj", obj, 7);
    writeLines("tri.mtl", mtl, 2);
    writeLines("bad.ply", ply, 3);

    int mesh = _floadmesh(text("TRI.OBJ"), 0);
    show(1, mesh != 0);
    show(2, _fcountsurfaces(mesh));
    show(3, _fcounttriangles(_fgetsurface(mesh, 1)));
    int tree = _floadanimmesh(text("tri.obj"), 0);
    show(4, _fcountchildren(tree));
    show(5, !differs(_fentityname(_fgetchild(tree, 1)), "Tri"));
    show(6, _floadmesh(text("bad.ply"), 0));
    show(7, _floadmesh(text("tri.obj"), 0) != 0);

    _fdeletefile(text("tri.obj"));
    _fdeletefile(text("tri.mtl"));
    _fdeletefile(text("bad.ply"));
}
