/*
 * Steps the world by finishing one object at a time: animate, sweep, then store its velocity and
 * its new previous transform. Obstacles are tested at their previous transform, so objects earlier
 * in the order stand where this step left them and later ones where the last step did. A mover's
 * sweep repeats from each contact towards a corrected target until nothing is met, and the one or
 * two planes it last touched decide whether it slides along a face, follows a crease or stops.
 */
#include "engine3d/collide/WorldUpdate.h"

#include <cmath>

#include "engine3d/collide/WorldCollide.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/geom/Plane.h"

namespace vexil::engine3d {
namespace {

// A mover ends 0.001 in front of what it touched.
constexpr float kSkin = 0.001f;
// Contacts one step may meet before the mover goes back to where it started.
constexpr int kMostHits = 100;
// Planes whose normals agree this closely are parallel.
constexpr float kParallel = 0.999999f;

// The point of the line where planes a and b meet that is nearest to q.
Vector creasePointNearest(const Plane& a, const Plane& b, const Vector& q) {
    // q + alpha * a.n + beta * b.n on both planes.
    const float c = a.n.dot(b.n);
    const float ea = a.distance(q), eb = b.distance(q);
    // Zero for parallel planes, so the caller must turn those away first. For planes at right
    // angles c is 0, and q simply moves by its own distance to each plane.
    const float det = 1 - c * c;
    const float alpha = (c * eb - ea) / det;
    const float beta = (c * ea - eb) / det;
    return q + a.n * alpha + b.n * beta;
}

float horizontalLength(const Vector& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The contact the sweep from s to t meets first among all destinations of the mover's type.
struct Contact {
    Object* other = nullptr;
    int response = 0;
    CollisionState state;
};

Contact firstContact(World& world, const CollisionTable::Destinations& destinations, Object& mover, const Line& line) {
    Contact contact;
    for (const auto& [type, info] : destinations) {
        const ShownList<Object>* objects = world.objectsOfType(type);
        if (!objects) continue;
        for (Object* other : *objects) {
            if (other == &mover) continue;
            // The state is shared across all types and objects, so a later hit replaces an earlier
            // one only by being at least as near, and the response kept belongs to the nearest
            // contact.
            if (collideWith(line, mover.collisionRadius, *other, other->previousWorld, info.method, contact.state)) {
                contact.other = other;
                contact.response = info.response;
            }
        }
    }
    return contact;
}

Collision record(const Object& other, const Vector& point, const CollisionState& state) {
    return {other.handle(), point, state.time, state.normal, surfaceHandleOf(state.surface), state.triangle};
}

}  // namespace

void collideMover(World& world, const CollisionTable::Destinations& destinations, Object& mover) {
    const Vector p0 = mover.previousWorld.v;
    const Vector move = mover.worldPosition() - p0;
    // A move this small is undone rather than swept, so it meets nothing.
    if (std::fabs(move.x) <= kEpsilon && std::fabs(move.y) <= kEpsilon && std::fabs(move.z) <= kEpsilon) {
        if (move != Vector{}) mover.setWorldPosition(p0);
        return;
    }
    // The travel still allowed, in space and over the ground. Each contact takes off the part
    // already used: a move of 10 that touches at time 0.25 has 7.5 left.
    float length3 = move.length();
    float length2 = horizontalLength(move);
    Vector s = p0, t = mover.worldPosition();
    Plane planes[2];
    int stored = 0;
    int hits = 0;
    while (true) {
        const Line line{s, t - s};
        Contact contact = firstContact(world, destinations, mover, line);
        if (!contact.other) break;
        ++hits;
        const CollisionState& state = contact.state;
        const Vector n = state.normal;
        const Vector centre = line.at(state.time);
        const Vector point = centre - n * mover.collisionRadius;
        mover.collisions.push_back(record(*contact.other, point, state));
        contact.other->collisions.push_back(record(mover, point, state));

        // The contact plane through the centre, moved a little off the obstacle; s goes onto it.
        const Plane plane{n, -n.dot(centre) - kSkin};
        const float towards = n.dot(line.d);
        // -k is the part of the line that brings the centre onto the lifted plane, slightly less
        // than the contact time. Head-on over a length of 10 with contact at 0.5 it is 0.4999.
        // When it is not positive the mover is already within the skin, and s stays where it is.
        const float k = towards < 0 ? plane.distance(s) / towards : 0;
        if (-k > 0) {
            s = s + line.d * -k;
            length3 *= 1 - state.time;
            length2 *= 1 - state.time;
        }
        // The target with its part across the plane removed, which is where a free slide along
        // this plane would end.
        const Vector q = t - n * plane.distance(t);
        if (contact.response == kStop) {
            t = s;
            break;
        }
        if (stored == 0) {
            t = q;
        } else if (planes[0].distance(q) < 0) {
            // The new slide would go back through the first plane while two are already held, so
            // the mover is cornered.
            if (stored == 2) {
                t = s;
                break;
            }
            // Parallel planes have no crease to follow, as between two facing walls, and the whole
            // move is given up.
            if (std::fabs(n.dot(planes[0].n)) >= kParallel) {
                mover.setWorldPosition(p0);
                return;
            }
            t = creasePointNearest(plane, planes[0], q);
        } else if (stored == 2 && planes[1].distance(q) < 0) {
            t = s;
            break;
        } else {
            // The new slide clears the planes held so far, so they are dropped and this contact
            // becomes the first again.
            t = q;
            stored = 0;
        }
        Vector v = t - s;
        // A slide may turn the mover aside but not back against its original move; without this it
        // could bounce to and fro in a corner.
        if (v.dot(move) <= 0) {
            t = s;
            break;
        }
        if (contact.response == kSlide) {
            const float length = v.length();
            if (length <= kEpsilon) {
                t = s;
                break;
            }
            if (length > length3) v *= length3 / length;
        } else if (contact.response == kSlideHorizontallyLimited) {
            // Only the ground length is limited, but height is scaled with it. A mover pushed
            // straight down onto a slope has length2 = 0, so v shrinks to nothing and it does not
            // creep downhill.
            const float h = horizontalLength(v);
            if (h <= kEpsilon) {
                t = s;
                break;
            }
            if (h > length2) v *= length2 / h;
        }
        t = s + v;
        // Stored is 0 or 1 here, since each path with two planes held either leaves the loop or
        // resets it, so the array cannot overflow.
        planes[stored++] = plane;
        if (hits >= kMostHits) break;
    }
    if (hits == 0) return;
    mover.setWorldPosition(hits >= kMostHits ? p0 : t);
}

void updateWorld(World& world, const CollisionTable& table, float elapsed) {
    sweptTriangleCount() = 0;
    for (Object* object : world.objects()) {
        object->elapsed = elapsed;
        object->collisions.clear();
        object->animate(elapsed);
        if (object->collisionType)
            if (const CollisionTable::Destinations* destinations = table.destinationsOf(object->collisionType))
                collideMover(world, *destinations, *object);
        const Transform& now = object->worldTransform();
        // With no time passing, no speed can be told.
        object->velocity = elapsed != 0 ? (now.v - object->previousWorld.v) / elapsed : Vector{};
        // Stored last, because the sweep and the velocity above both measure from the old value.
        object->previousWorld = now;
    }
}

}  // namespace vexil::engine3d
