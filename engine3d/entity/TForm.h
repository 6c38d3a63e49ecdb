// Carrying points, directions and normals from one entity's space into another's; a null
// entity stands for world space.
#pragma once

#include "engine3d/entity/Entity.h"

namespace vexil::engine3d {

Vector tformPoint(Vector p, Entity* source, Entity* dest);
Vector tformVector(Vector v, Entity* source, Entity* dest);
// Through the cofactor matrices, then normalised (a zero result stays zero).
Vector tformNormal(Vector n, Entity* source, Entity* dest);

}  // namespace vexil::engine3d
