// Surfaces of a mesh and their vertices and triangles. Every surface handle, and every vertex,
// triangle and coordinate-set index, is checked in every mode: nothing reads or writes outside
// a surface's lists.
#include "engine3d/commands/MeshCommands.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/SurfaceHandles.h"
#include "graphics/scene/SceneCommands.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

using graphics::texture::Brush;

// The index is checked before the cast to size_t, because a negative one would turn into a huge
// position. The lookup below relies on runtimeError not coming back. The result refers to the
// vertex rather than copying it, so read it before the surface's vertices are added to or cleared.
const Vertex& vertexAt(Surface& surface, int32_t index) {
    if (!surface.hasVertex(index)) runtimeError("Vertex index out of range");
    return surface.vertices()[size_t(index)];
}

// The surface and a vertex index of it, for the setters.
Surface& surfaceWithVertex(int32_t surface, int32_t index) {
    Surface& s = requireSurface(surface);
    // Called only for its range check, and the vertex it returns is dropped. After it, the setters
    // can cast the index to size_t without changing its value.
    vertexAt(s, index);
    return s;
}

// The set becomes an index into Vertex::coords, whose entries 0 and 1 AddVertex fills, so -1 or 2
// stops here before it reaches the array.
int coordSet(int32_t set) {
    if (set != 0 && set != 1) runtimeError("Texture coordinate set out of range");
    return set;
}

// Corners are stored in 16 bits, so without the check 65536 would wrap to 0 and name another
// vertex. The limit is kMaxVertexIndex, not the surface's vertex count, so this check lets a
// triangle name vertices that are still to be added.
uint16_t triangleCorner(int32_t vertex) {
    if (vertex < 0 || vertex > kMaxVertexIndex) runtimeError("Vertex index out of range");
    return uint16_t(vertex);
}

int32_t CountSurfaces(int32_t mesh) { return int32_t(requireMesh(mesh).body().surfaceCount()); }

int32_t GetSurface(int32_t mesh, int32_t index) {
    MeshBody& body = requireMesh(mesh).body();
    // Surfaces are numbered from 1 here and from 0 in the body: with three surfaces, 1 to 3 pass
    // and 3 reads surface(2). Testing for less than 1 first keeps a negative index away from the
    // size_t cast.
    if (index < 1 || size_t(index) > body.surfaceCount()) runtimeError("Surface Index out of range");
    return int32_t(surfaceHandle(body.surface(size_t(index - 1))));
}

int32_t CreateSurface(int32_t mesh, int32_t brush) {
    MeshBody& body = requireMesh(mesh).body();
    // Brush 0, the command's default, means a default-made Brush. Any other value must get through
    // requireBrush, and that brush is copied before the surface is made.
    const Brush painted = brush ? graphics::scene::requireBrush(brush) : Brush();
    return int32_t(surfaceHandle(body.createSurface(painted)));
}

// No match gives 0 instead of an error, so callers should test the result before using it as a
// surface. Unlike in CreateSurface, brush 0 has no special meaning here and goes to requireBrush
// like any other.
int32_t FindSurface(int32_t mesh, int32_t brush) {
    MeshBody& body = requireMesh(mesh).body();
    Surface* found = body.findSurface(graphics::scene::requireBrush(brush));
    return found ? int32_t(surfaceHandle(*found)) : 0;
}

// The two flags work separately, so triangles can be dropped while the vertices stay. Both default
// to 1 in the table, so a call with only the surface clears both lists.
void ClearSurface(int32_t surface, int32_t vertices, int32_t triangles) {
    requireSurface(surface).clear(vertices != 0, triangles != 0);
}

void PaintSurface(int32_t surface, int32_t brush) {
    Surface& s = requireSurface(surface);
    s.paint(graphics::scene::requireBrush(brush));
}

// The unnamed last argument is the w of the command text; it keeps the signature in step with the
// table and is not stored. Both coordinate sets start with the same u and v, and VertexTexCoords
// can change one of them later. The normal and colour keep whatever a new Vertex holds.
int32_t AddVertex(int32_t surface, float x, float y, float z, float u, float v, float) {
    Vertex vertex;
    vertex.position = {x, y, z};
    vertex.coords[0] = vertex.coords[1] = {u, v};
    return int32_t(requireSurface(surface).addVertex(vertex));
}

int32_t AddTriangle(int32_t surface, int32_t v0, int32_t v1, int32_t v2) {
    Surface& s = requireSurface(surface);
    // All three corners are checked while the argument is built, before addTriangle runs, so a bad
    // corner leaves the surface's triangles as they were.
    return int32_t(s.addTriangle({{triangleCorner(v0), triangleCorner(v1), triangleCorner(v2)}}));
}

void VertexCoords(int32_t surface, int32_t index, float x, float y, float z) {
    surfaceWithVertex(surface, index).setPosition(size_t(index), {x, y, z});
}

void VertexNormal(int32_t surface, int32_t index, float nx, float ny, float nz) {
    surfaceWithVertex(surface, index).setNormal(size_t(index), {nx, ny, nz});
}

void VertexColor(int32_t surface, int32_t index, float red, float green, float blue) {
    // Commands give colours on a 0 to 255 scale and the surface takes fractions: 255 becomes 1 and
    // 51 becomes 0.2. Nothing is clamped here, so 510 is passed on as 2. VertexRed, VertexGreen
    // and VertexBlue multiply by 255 to undo this.
    surfaceWithVertex(surface, index).setColor(size_t(index), red / 255, green / 255, blue / 255);
}

// The unnamed float is w, ignored as in AddVertex. The surface and index are checked first, then
// the set, and the vertex is changed only after all three pass.
void VertexTexCoords(int32_t surface, int32_t index, float u, float v, float, int32_t set) {
    Surface& s = surfaceWithVertex(surface, index);
    s.setTexCoords(size_t(index), coordSet(set), u, v);
}

int32_t CountVertices(int32_t surface) { return int32_t(requireSurface(surface).vertexCount()); }
int32_t CountTriangles(int32_t surface) { return int32_t(requireSurface(surface).triangleCount()); }

// Each getter below comes through here, so the handle and the index are looked up and checked
// again on every read.
const Vertex& vertex(int32_t surface, int32_t index) { return vertexAt(requireSurface(surface), index); }

float VertexX(int32_t surface, int32_t index) { return vertex(surface, index).position.x; }
float VertexY(int32_t surface, int32_t index) { return vertex(surface, index).position.y; }
float VertexZ(int32_t surface, int32_t index) { return vertex(surface, index).position.z; }
float VertexNX(int32_t surface, int32_t index) { return vertex(surface, index).normal.x; }
float VertexNY(int32_t surface, int32_t index) { return vertex(surface, index).normal.y; }
float VertexNZ(int32_t surface, int32_t index) { return vertex(surface, index).normal.z; }
float VertexRed(int32_t surface, int32_t index) { return vertex(surface, index).red * 255; }
float VertexGreen(int32_t surface, int32_t index) { return vertex(surface, index).green * 255; }
float VertexBlue(int32_t surface, int32_t index) { return vertex(surface, index).blue * 255; }

const TexCoord& texCoord(int32_t surface, int32_t index, int32_t set) {
    const Vertex& v = vertex(surface, index);
    return v.coords[coordSet(set)];
}

float VertexU(int32_t surface, int32_t index, int32_t set) { return texCoord(surface, index, set).u; }
float VertexV(int32_t surface, int32_t index, int32_t set) { return texCoord(surface, index, set).v; }
// No w is stored, so the answer is 1 for every vertex. The lookup is made only for its checks: a
// bad surface, index or set raises the same error as it does in VertexU.
float VertexW(int32_t surface, int32_t index, int32_t set) {
    texCoord(surface, index, set);
    return 1;
}

// Gives the vertex index stored at one corner of a triangle: for a triangle added with 4, 5 and 6,
// corner 1 gives 5. The corner is checked apart from the triangle index because it indexes the
// fixed three-entry array v.
int32_t TriangleVertex(int32_t surface, int32_t index, int32_t corner) {
    Surface& s = requireSurface(surface);
    if (!s.hasTriangle(index)) runtimeError("Triangle index out of range");
    if (corner < 0 || corner > 2) runtimeError("Vertex index out of range");
    return s.triangles()[size_t(index)].v[corner];
}

// Each text must match its function in the number, order and types of arguments. Going by the
// signatures, % stands for an integer and # for a float, a mark before the name gives the result
// type, and = gives a default.
const CommandLink kCommands[] = {
    command<&CountSurfaces>("%CountSurfaces%mesh"),
    command<&GetSurface>("%GetSurface%mesh%surface_index"),
    command<&CreateSurface>("%CreateSurface%mesh%brush=0"),
    command<&FindSurface>("%FindSurface%mesh%brush"),
    command<&ClearSurface>("ClearSurface%surface%clear_vertices=1%clear_triangles=1"),
    command<&PaintSurface>("PaintSurface%surface%brush"),
    command<&AddVertex>("%AddVertex%surface#x#y#z#u=0#v=0#w=1"),
    command<&AddTriangle>("%AddTriangle%surface%v0%v1%v2"),
    command<&VertexCoords>("VertexCoords%surface%index#x#y#z"),
    command<&VertexNormal>("VertexNormal%surface%index#nx#ny#nz"),
    command<&VertexColor>("VertexColor%surface%index#red#green#blue"),
    command<&VertexTexCoords>("VertexTexCoords%surface%index#u#v#w=1%coord_set=0"),
    command<&CountVertices>("%CountVertices%surface"),
    command<&CountTriangles>("%CountTriangles%surface"),
    command<&VertexX>("#VertexX%surface%index"),
    command<&VertexY>("#VertexY%surface%index"),
    command<&VertexZ>("#VertexZ%surface%index"),
    command<&VertexNX>("#VertexNX%surface%index"),
    command<&VertexNY>("#VertexNY%surface%index"),
    command<&VertexNZ>("#VertexNZ%surface%index"),
    command<&VertexRed>("#VertexRed%surface%index"),
    command<&VertexGreen>("#VertexGreen%surface%index"),
    command<&VertexBlue>("#VertexBlue%surface%index"),
    command<&VertexU>("#VertexU%surface%index%coord_set=0"),
    command<&VertexV>("#VertexV%surface%index%coord_set=0"),
    command<&VertexW>("#VertexW%surface%index%coord_set=0"),
    command<&TriangleVertex>("%TriangleVertex%surface%index%vertex"),
};

}  // namespace

std::span<const CommandLink> meshSurfaceCommands() { return kCommands; }

}  // namespace vexil::engine3d
