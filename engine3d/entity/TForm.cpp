/*
 * Goes by way of world space, applying the source's world transform and then the inverse of the
 * destination's.
 */
#include "engine3d/entity/TForm.h"

namespace vexil::engine3d {

Vector tformPoint(Vector p, Entity* source, Entity* dest) {
    if (source) p = source->worldTransform() * p;
    if (dest) p = dest->worldTransform().inverse() * p;
    return p;
}

Vector tformVector(Vector v, Entity* source, Entity* dest) {
    // Only the matrix is used, as a direction has no position to shift.
    if (source) v = source->worldTransform().m * v;
    if (dest) v = dest->worldTransform().m.inverse() * v;
    return v;
}

Vector tformNormal(Vector n, Entity* source, Entity* dest) {
    // The cofactor matrix keeps a normal perpendicular to its surface under uneven scale, where
    // the plain matrix would tilt it.
    if (source) n = source->worldTransform().m.cofactor() * n;
    if (dest) n = dest->worldTransform().m.inverse().cofactor() * n;
    float length = n.length();
    return length > 0 ? n / length : n;
}

}  // namespace vexil::engine3d
