/*
 * Holds a mesh's surfaces and edits them as a whole, working out the bounding box, collision tree
 * and smooth normals only when they are asked for. Edits go through the surfaces, which raise the
 * body's geometry version when positions or lists change. Each cached result remembers the version
 * it was made at and is redone when the two differ. Edits of normals and colours alone leave that
 * version as it is, so they force no rebuild.
 */
#include "engine3d/mesh/MeshBody.h"

#include <map>

#include "engine3d/geom/Angles.h"
#include "engine3d/mesh/CollisionTree.h"

namespace vexil::engine3d {
namespace {

using graphics::texture::Brush;

struct TolerantOrder {
    bool operator()(const Vector& a, const Vector& b) const { return tolerantLess(a, b); }
};

// Smooth normals of one surface: each triangle's unit normal is summed per position (positions
// within the tolerance share a sum, keyed in the order the triangles meet them), and every vertex
// takes its position's sum, normalised. A position no triangle contributes to gets a zero normal.
void smoothNormals(Surface& surface) {
    constexpr uint32_t kNone = ~0u;
    const auto vertices = surface.vertices();
    std::map<Vector, uint32_t, TolerantOrder> keys;
    std::vector<Vector> sums;
    std::vector<uint32_t> slots(vertices.size(), kNone);
    auto slotOf = [&](uint32_t v) {
        if (slots[v] == kNone) {
            auto [at, inserted] = keys.try_emplace(vertices[v].position, uint32_t(sums.size()));
            if (inserted) sums.emplace_back();
            slots[v] = at->second;
        }
        return slots[v];
    };
    for (const Triangle& t : surface.triangles()) {
        if (!surface.isComplete(t)) continue;
        const Vector& p0 = vertices[t.v[0]].position;
        Vector n = (vertices[t.v[1]].position - p0).cross(vertices[t.v[2]].position - p0);
        const float length = n.length();
        // Written this way round so that a NaN length is skipped too, along with degenerate
        // triangles. The division that follows gives large and small triangles equal weight.
        if (!(length > kEpsilon)) continue;
        n = n / length;
        for (uint16_t corner : t.v) sums[slotOf(corner)] += n;
    }
    const std::span<Vertex> edited = surface.editVertices(false);
    for (size_t v = 0; v < edited.size(); ++v) {
        Vector sum;
        // A vertex that no contributing triangle uses can still lie where a used one does, and
        // then takes the same normal.
        if (slots[v] != kNone) {
            sum = sums[slots[v]];
        } else if (auto at = keys.find(edited[v].position); at != keys.end()) {
            sum = sums[at->second];
        }
        const float length = sum.length();
        // Triangles facing opposite ways can cancel to a zero sum, which must not be divided by.
        edited[v].normal = length > 0 ? sum / length : Vector();
    }
}

}  // namespace

MeshBody::MeshBody() = default;
// Defined here, where CollisionTree is a complete type, as destroying the unique_ptr to it
// requires.
MeshBody::~MeshBody() = default;

Surface& MeshBody::createSurface(const Brush& brush) {
    surfaces_.push_back(std::make_unique<Surface>(*this, brush));
    brushChanged();
    return *surfaces_.back();
}

Surface* MeshBody::findSurface(Brush& brush) const {
    for (const auto& surface : surfaces_) {
        if (graphics::texture::drawAlike(surface->brush(), brush)) return surface.get();
    }
    return nullptr;
}

const Box& MeshBody::boundingBox() {
    if (boxVersion_ != geometryVersion_) {
        box_.reset();
        for (const auto& surface : surfaces_) {
            for (const Vertex& v : surface->vertices()) box_.grow(v.position);
        }
        boxVersion_ = geometryVersion_;
    }
    return box_;
}

const CollisionTree& MeshBody::collisionTree() {
    // Both versions start at 0, so the null test is what builds the first tree of an untouched
    // body. A rebuild destroys the old tree, so references returned earlier must not be kept
    // across geometry changes.
    if (!tree_ || treeVersion_ != geometryVersion_) {
        tree_ = std::make_unique<CollisionTree>(*this);
        treeVersion_ = geometryVersion_;
    }
    return *tree_;
}

void MeshBody::transform(const Transform& transform) {
    // The cofactor matrix keeps normals perpendicular under uneven scaling. Doubling x turns the
    // edge (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (1, 2, 0), whose dot product
    // is still 0.
    const Matrix cofactor = transform.m.cofactor();
    for (const auto& surface : surfaces_) {
        for (Vertex& v : surface->editVertices(true)) {
            v.position = transform * v.position;
            v.normal = cofactor * v.normal;
        }
    }
}

void MeshBody::add(MeshBody& source, const Transform& transform) {
    const bool moved = transform != Transform();
    const Matrix cofactor = transform.m.cofactor();
    // Snapshots, so that adding a body to itself reads what it held before.
    const size_t count = source.surfaceCount();
    for (size_t s = 0; s < count; ++s) {
        Surface& from = source.surface(s);
        std::vector<Vertex> vertices(from.vertices().begin(), from.vertices().end());
        if (moved) {
            for (Vertex& v : vertices) {
                v.position = transform * v.position;
                v.normal = cofactor * v.normal;
            }
        }
        const std::vector<Triangle> triangles(from.triangles().begin(), from.triangles().end());
        Surface* into = nullptr;
        for (const auto& surface : surfaces_) {
            if (surface->vertexCount() + vertices.size() <= size_t(kMaxVertexIndex) + 1 &&
                graphics::texture::drawAlike(surface->brush(), from.brush())) {
                into = surface.get();
                break;
            }
        }
        if (!into) into = &createSurface(from.brush());
        // Read before the new vertices go in, since they will start here: with 100 already
        // present, triangle 0, 1, 2 becomes 100, 101, 102.
        const auto base = uint16_t(into->vertexCount());
        into->reserve(into->vertexCount() + vertices.size(), into->triangleCount() + triangles.size());
        for (Triangle t : triangles) {
            for (uint16_t& v : t.v) v = uint16_t(v + base);
            into->addTriangle(t);
        }
        for (const Vertex& v : vertices) into->addVertex(v);
    }
}

void MeshBody::fit(const Box& target, bool uniform) {
    const Box box = boundingBox();
    if (box.isEmpty()) return;
    const float have[] = {box.width(), box.height(), box.depth()};
    const float want[] = {target.width(), target.height(), target.depth()};
    float factors[] = {1, 1, 1};
    float smallest = 0;
    bool any = false;
    for (int axis = 0; axis < 3; ++axis) {
        // A flat axis would divide by zero, so it keeps factor 1 and stays out of the minimum. A 2
        // x 4 x 0 mesh fitted to 6 x 8 x 1 gets factors 3, 2, 1, or 2, 2, 2 when uniform.
        if (have[axis] == 0) continue;
        factors[axis] = want[axis] / have[axis];
        smallest = any ? std::min(smallest, factors[axis]) : factors[axis];
        any = true;
    }
    if (uniform && any) factors[0] = factors[1] = factors[2] = smallest;
    const float sx = factors[0], sy = factors[1], sz = factors[2];
    const Matrix scale{{sx, 0, 0}, {0, sy, 0}, {0, 0, sz}};
    // The move brings the scaled centre of the old box onto the target's centre.
    transform({scale, target.centre() - scale * box.centre()});
}

void MeshBody::flip() {
    for (const auto& surface : surfaces_) {
        for (Vertex& v : surface->editVertices(false)) v.normal = -v.normal;
        // The swap also reverses the cross product in smoothNormals, so normals computed later
        // come out flipped as well.
        for (Triangle& t : surface->editTriangles()) std::swap(t.v[1], t.v[2]);
    }
}

void MeshBody::paint(const Brush& brush) {
    for (const auto& surface : surfaces_) surface->paint(brush);
}

void MeshBody::updateNormals() {
    if (normalsVersion_ == geometryVersion_) return;
    for (const auto& surface : surfaces_) smoothNormals(*surface);
    normalsVersion_ = geometryVersion_;
}

void MeshBody::light(const Vector& color, float range, const Vector& position) {
    for (const auto& surface : surfaces_) {
        for (Vertex& v : surface->editVertices(false)) {
            Vector add = color;
            if (range != 0) {
                const Vector toLight = position - v.position;
                // This is the distance times the cosine of the angle to the light, so the colour
                // is scaled by range / distance times that cosine. Facing the light with range 10,
                // a vertex at distance 20 gets half the colour and one at distance 5 gets double.
                const float w = v.normal.normalized().dot(toLight);
                // Leaves out vertices facing away, and one at the light's own position, where the
                // distance to divide by would be 0.
                if (!(w > 0)) continue;
                const float distance = toLight.length();
                add = color * (range / distance) * (w / distance);
            }
            v.red += add.x;
            v.green += add.y;
            v.blue += add.z;
        }
    }
}

}  // namespace vexil::engine3d
