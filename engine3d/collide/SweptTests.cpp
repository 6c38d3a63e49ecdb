#include "engine3d/collide/SweptTests.h"

#include <cmath>

namespace vexil::engine3d {
namespace {

// How a sweep treats a start already within radius of what it is tested against: spheres let it
// pass; polygons and boxes touch it at once (time 0) when the line moves closer, so a sphere that
// rounding or an earlier move left a hair inside a face, an edge or a corner sinks no further.
enum class Overlap { Pass, TouchNow };

// The first time in [0, limit] (below limit when strict) at which the line comes within radius
// of the point c: the smaller root of |o + d*t - c|^2 = radius^2.
bool firstTouch(const Line& line, float radius, const Vector& c, float limit, bool strict, Overlap overlap,
                float& time) {
    const Vector oc = line.o - c;
    const float a = line.d.dot(line.d);
    const float b = 2 * line.d.dot(oc);
    const float e = oc.dot(oc) - radius * radius;
    const float discriminant = b * b - 4 * a * e;
    if (a == 0 || discriminant < 0) return false;
    float t = (-b - std::sqrt(discriminant)) / (2 * a);
    if (t < 0 && e < 0 && b < 0 && overlap == Overlap::TouchNow) t = 0;
    if (t < 0 || (strict ? !(t < limit) : !(t <= limit))) return false;
    time = t;
    return true;
}

void hit(CollisionState& state, float time, const Vector& normal) {
    state.time = time;
    state.normal = normal;
    state.surface = nullptr;
    state.triangle = -1;
}

// The edge from a to b: where the sphere first touches the edge's line, if that is on the edge,
// else the corner a (the corner b belongs to the next edge).
bool sweepEdge(const Line& line, float radius, const Vector& a, const Vector& b, CollisionState& state) {
    const Vector along = b - a;
    const float length = along.length();
    if (!(length > 0)) return false;
    const Vector u = along / length;
    // The path and the start across the edge's line.
    const Vector q = line.o - a;
    const Vector qAcross = q - u * u.dot(q);
    const Vector dAcross = line.d - u * u.dot(line.d);
    const float qa = dAcross.dot(dAcross);
    const float qb = 2 * qAcross.dot(dAcross);
    const float qc = qAcross.dot(qAcross) - radius * radius;
    const float discriminant = qb * qb - 4 * qa * qc;
    if (qa == 0 || discriminant < 0) return false;
    float t = (-qb - std::sqrt(discriminant)) / (2 * qa);
    // Starting within radius of the edge's line and moving closer: touching now.
    if (t < 0 && qc < 0 && qb < 0) t = 0;
    if (t > state.time) return false;
    const float y = u.dot(q + line.d * t);
    if (y < 0) {
        float time;
        if (!firstTouch(line, radius, a, state.time, false, Overlap::TouchNow, time)) return false;
        hit(state, time, (line.at(time) - a).normalized());
        return true;
    }
    if (y > length || t < 0) return false;
    hit(state, t, (line.at(t) - (a + u * y)).normalized());
    return true;
}

float sumOfMagnitudes(const Vector& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

// Whether c, a point in a triangle's plane with unit normal n, lies on the inner side of the
// plane that stands on the edge from a to b. Rounding may put a point on an edge that two
// triangles share a hair outside both; so much outside still counts as inside, or rays through
// shared edges and corners would slip through the mesh.
bool insideEdge(const Vector& n, const Vector& a, const Vector& b, const Vector& c) {
    const Vector edge = b - a;
    const float side = n.cross(edge).dot(c - a);
    if (side >= 0) return true;
    constexpr float kRounding = 0.000001f;
    return side >= -kRounding * (sumOfMagnitudes(c) + sumOfMagnitudes(edge)) * sumOfMagnitudes(edge);
}

// The plane time of a face with unit normal n through a point p: when the sphere's surface
// reaches the plane, moving towards its front; 0 when the centre starts in front of the plane
// but less than the radius off it. False when moving away, along it, or later than the state's
// contact.
bool planeTime(const Line& line, float radius, const Vector& n, const Vector& p, const CollisionState& state,
               float& time) {
    const float towards = n.dot(line.d);
    if (!(towards < 0)) return false;
    const float height = n.dot(line.o) - n.dot(p);
    time = -(height - radius) / towards;
    if (time < 0 && height >= 0) time = 0;
    return time <= state.time;
}

}  // namespace

bool sweepSphere(const Line& line, float radius, const Vector& centre, CollisionState& state) {
    float time;
    if (!firstTouch(line, radius, centre, state.time, true, Overlap::Pass, time)) return false;
    hit(state, time, (line.at(time) - centre).normalized());
    return true;
}

bool sweepTriangle(const Line& line, float radius, const Vector& v0, const Vector& v1, const Vector& v2,
                   CollisionState& state) {
    const Vector n = (v1 - v0).cross(v2 - v0).normalized();
    float time;
    if (!planeTime(line, radius, n, v0, state, time)) return false;
    if (time >= 0) {
        // Inside the three planes that stand on the edges, square to the face.
        const Vector c = line.at(time);
        if (insideEdge(n, v0, v1, c) && insideEdge(n, v1, v2, c) && insideEdge(n, v2, v0, c)) {
            hit(state, time, n);
            return true;
        }
    }
    if (!(radius > 0)) return false;
    bool found = sweepEdge(line, radius, v2, v0, state);
    found |= sweepEdge(line, radius, v0, v1, state);
    found |= sweepEdge(line, radius, v1, v2, state);
    return found;
}

bool sweepBox(const Line& line, float radius, const Box& box, CollisionState& state) {
    struct Face {
        int axis;       // 0 x, 1 y, 2 z
        bool high;      // at b rather than a
        int corner[4];  // its corners round the face (Box::corner numbering)
    };
    static constexpr Face kFaces[6] = {
        {2, false, {0, 1, 3, 2}}, {0, true, {1, 3, 7, 5}}, {2, true, {4, 5, 7, 6}},
        {0, false, {0, 2, 6, 4}}, {1, true, {2, 3, 7, 6}}, {1, false, {0, 1, 5, 4}},
    };
    auto component = [](const Vector& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    bool found = false;
    for (const Face& face : kFaces) {
        Vector n;
        (face.axis == 0 ? n.x : face.axis == 1 ? n.y : n.z) = face.high ? 1.0f : -1.0f;
        const Vector p = face.high ? box.b : box.a;
        float time;
        if (!planeTime(line, radius, n, p, state, time)) continue;
        if (time >= 0) {
            const Vector c = line.at(time);
            const int u = (face.axis + 1) % 3, v = (face.axis + 2) % 3;
            if (component(c, u) >= component(box.a, u) && component(c, u) <= component(box.b, u) &&
                component(c, v) >= component(box.a, v) && component(c, v) <= component(box.b, v)) {
                hit(state, time, n);
                found = true;
                continue;
            }
        }
        if (!(radius > 0)) continue;
        for (int i = 0; i < 4; ++i)
            found |= sweepEdge(line, radius, box.corner(face.corner[i]), box.corner(face.corner[(i + 1) % 4]), state);
    }
    return found;
}

Box sweptBoxIn(const Line& line, float radius, const Transform& toSpace) {
    Box swept;
    swept.grow(line.o);
    swept.grow(line.o + line.d);
    swept = {swept.a - Vector{radius, radius, radius}, swept.b + Vector{radius, radius, radius}};
    Box carried;
    for (int n = 0; n < 8; ++n) carried.grow(toSpace * swept.corner(n));
    return carried;
}

}  // namespace vexil::engine3d
