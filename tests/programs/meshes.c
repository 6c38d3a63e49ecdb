// Meshes from program code: primitives' counts, surfaces built vertex by vertex, copies that
// share or own their geometry, whole-mesh operations, brushes finding surfaces and meshes
// intersecting. Floats print in thousandths.
#include "records.h"

static int milli(float value) { return (int)(value * 1000.0f + (value < 0 ? -0.5f : 0.5f)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int cube = _fcreatecube(0);
    int cubeSurface = _fgetsurface(cube, 1);
    show(1, _fcountsurfaces(cube));
    show(2, _fcountvertices(cubeSurface));
    show(3, _fcounttriangles(cubeSurface));
    show(4, _ftrianglevertex(cubeSurface, 11, 1));
    int sphere = _fcreatesphere(2, 0);
    show(5, _fcountvertices(_fgetsurface(sphere, 1)));
    show(6, _fcounttriangles(_fgetsurface(sphere, 1)));
    int cylinder = _fcreatecylinder(5, 1, 0);
    show(7, _fcountsurfaces(cylinder) * 100 + _fcounttriangles(_fgetsurface(cylinder, 2)));
    show(8, _fcountsurfaces(_fcreatecone(5, 0, 0)));

    // A surface built by hand: indices count from 0 per surface; w is ignored.
    int mesh = _fcreatemesh(0);
    show(10, (int)_fmeshwidth(mesh));
    int surface = _fcreatesurface(mesh, 0);
    show(11, _faddvertex(surface, 0, 0, 0, 0, 0, 1));
    show(12, _faddvertex(surface, 2, 0, 0, 1, 0, 5));
    show(13, _faddvertex(surface, 0, 3, 0, 0.25f, 0.75f, 1));
    show(14, _faddtriangle(surface, 0, 1, 2));
    show(15, _faddtriangle(surface, 0, 2, 1));
    show(16, milli(_fvertexw(surface, 1, 0)));
    show(17, milli(_fvertexv(surface, 2, 1)));
    _fvertextexcoords(surface, 2, 0.5f, 0.5f, 9, 1);
    show(18, milli(_fvertexu(surface, 2, 1)) * 10000 + milli(_fvertexu(surface, 2, 0)));
    _fvertexcolor(surface, 0, 255, 128, 0);
    show(19, milli(_fvertexgreen(surface, 0)));
    show(20, milli(_fmeshwidth(mesh)) * 10000 + milli(_fmeshheight(mesh)));
    show(21, milli(_fmeshdepth(mesh)));

    // Copies made by CopyEntity share the geometry; CopyMesh makes a new one.
    int shared = _fcopyentity(mesh, 0);
    int owned = _fcopymesh(mesh, 0);
    _fvertexcoords(_fgetsurface(shared, 1), 0, -1, 0, 0);
    show(30, milli(_fvertexx(surface, 0)));
    show(31, milli(_fvertexx(_fgetsurface(owned, 1), 0)));
    show(32, _fgetsurface(shared, 1) == surface);

    // Two surfaces with equal brushes merge in a copy; FindSurface compares brushes, not handles.
    int red = _fcreatebrush(255, 0, 0);
    int alsoRed = _fcreatebrush(255, 0, 0);
    int two = _fcreatemesh(0);
    int first = _fcreatesurface(two, red);
    int second = _fcreatesurface(two, alsoRed);
    _faddvertex(first, 0, 0, 0, 0, 0, 1);
    _faddvertex(second, 1, 0, 0, 0, 0, 1);
    show(40, _fcountsurfaces(two));
    show(41, _ffindsurface(two, alsoRed) == first);
    show(42, _ffindsurface(two, _fcreatebrush(0, 0, 255)));
    int merged = _fcopymesh(two, 0);
    show(43, _fcountsurfaces(merged) * 100 + _fcountvertices(_fgetsurface(merged, 1)));
    _fpaintsurface(second, _fcreatebrush(0, 255, 0));
    show(44, _ffindsurface(two, red) == first);
    _fpaintmesh(two, alsoRed);
    show(45, _fcountsurfaces(_fcopymesh(two, 0)));
    _faddmesh(merged, two);
    show(46, _fcountsurfaces(two) * 100 + _fcountvertices(first));

    // Scaling carries normals by the cofactor matrix: twice the size, four times the normal.
    int box = _fcreatecube(0);
    int boxSurface = _fgetsurface(box, 1);
    _fscalemesh(box, 2, 2, 2);
    show(50, milli(_fvertexnz(boxSurface, 0)));
    show(51, milli(_fmeshwidth(box)));
    _fflipmesh(box);
    show(52, milli(_fvertexnz(boxSurface, 0)) * 10 + _ftrianglevertex(boxSurface, 0, 1));
    _fflipmesh(box);
    _frotatemesh(box, 0, 90, 0);
    show(53, milli(_fvertexx(boxSurface, 0)) * 10000 + milli(_fvertexz(boxSurface, 0)));
    _fpositionmesh(box, 10, 0, 0);
    show(54, milli(_fvertexx(boxSurface, 0)));
    // A unit box into a 2 x 2 x 4 box, uniform: scaled by 2, centred.
    _ffitmesh(box, 0, 0, 0, 1, 1, 1, 0);
    _ffitmesh(box, 0, 0, 0, 2, 2, 4, 1);
    show(55, milli(_fmeshwidth(box)) * 10000 + milli(_fmeshdepth(box)));
    show(56, milli(_fvertexz(boxSurface, 0)));
    _ffitmesh(box, 0, 0, 0, 2, 2, 4, 0);
    show(57, milli(_fmeshdepth(box)));

    // Smoothing: a cube corner takes (-1, 1, -2) normalised; a normal set afterwards stays
    // until the geometry changes.
    int smooth = _fcreatecube(0);
    int smoothSurface = _fgetsurface(smooth, 1);
    _fupdatenormals(smooth);
    show(60, milli(_fvertexnz(smoothSurface, 0)));
    _fvertexnormal(smoothSurface, 0, 0, 0, 1);
    _fupdatenormals(smooth);
    show(61, milli(_fvertexnz(smoothSurface, 0)));
    _fvertexcoords(smoothSurface, 3, -1, -1, -1);
    _fupdatenormals(smooth);
    show(62, milli(_fvertexnz(smoothSurface, 0)));

    // Light: all of it at range 0, weakened by distance and angle otherwise.
    _flightmesh(smooth, 51, 0, 0, 0, 0, 0, 0);
    show(70, milli(_fvertexred(smoothSurface, 0)));
    _fvertexnormal(smoothSurface, 4, 0, 1, 0);
    _flightmesh(smooth, 0, 255, 0, 2, -1, 5, 1);
    show(71, milli(_fvertexgreen(smoothSurface, 4)));

    // Meshes intersect in their world placement; touching counts.
    int a = _fcreatecube(0);
    int b = _fcreatecube(0);
    _fpositionentity(b, 3, 0, 0, 0);
    show(80, _fmeshesintersect(a, b));
    _fpositionentity(b, 2, 0, 0, 0);
    show(81, _fmeshesintersect(a, b));
    _fpositionentity(b, 0, 0, 0, 0);
    _fscaleentity(b, 0.5f, 0.5f, 0.5f, 0);
    show(82, _fmeshesintersect(a, b));
    _fpositionentity(b, 1, 0, 0, 0);
    show(83, _fmeshesintersect(b, a));

    // Clearing keeps the other list.
    _fclearsurface(surface, 0, 1);
    show(90, _fcountvertices(surface) * 100 + _fcounttriangles(surface));
    _fclearsurface(surface, 1, 1);
    show(91, _fcountvertices(surface));
    show(92, (int)_fmeshwidth(shared));
}
