/* Builds a mesh of 100,352 triangles from program code: AddVertex for every grid point, then
   AddTriangle for every half quad, CountVertices as often as AddVertex, then UpdateNormals.
   Statements 1 to 5 mark the phases. */
#include "mesh.h"
#include "vexil.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int mesh = _fcreatemesh(0);
    int surface = _fcreatesurface(mesh, 0);
    __vxDebugStmt(1, 0);
    /* Float counters: the guest's x87 work per call stays one add. */
    float fz = 0;
    for (int z = 0; z <= MESH_BENCH_GRID; ++z, fz += 1) {
        float fx = 0;
        for (int x = 0; x <= MESH_BENCH_GRID; ++x, fx += 1) _faddvertex(surface, fx, 0, fz, fx, fz, 1);
    }
    __vxDebugStmt(2, 0);
    for (int z = 0; z < MESH_BENCH_GRID; ++z) {
        for (int x = 0; x < MESH_BENCH_GRID; ++x) {
            int corner = z * (MESH_BENCH_GRID + 1) + x;
            _faddtriangle(surface, corner, corner + MESH_BENCH_GRID + 1, corner + MESH_BENCH_GRID + 2);
            _faddtriangle(surface, corner, corner + MESH_BENCH_GRID + 2, corner + 1);
        }
    }
    __vxDebugStmt(3, 0);
    /* The floor: a command that only looks its surface up. */
    int sum = 0;
    for (int i = 0; i < MESH_BENCH_VERTICES; ++i) sum += _fcountvertices(surface);
    __vxDebugStmt(4, (unsigned)sum);
    _fupdatenormals(mesh);
    __vxDebugStmt(5, 0);
}
