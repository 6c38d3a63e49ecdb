// The triangles of an X mesh's faces: each face of three or more indices as a fan around its
// first index, wound the other way under a mirroring loader matrix; smaller faces give none.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/loaders/XFile.h"

namespace vexil::engine3d {

struct XTriangle {
    uint32_t a = 0, b = 0, c = 0;  // vertex indices
    uint32_t face = 0;             // the face it comes from, for its material
    bool operator==(const XTriangle&) const = default;
};

std::vector<XTriangle> xTriangles(const XMesh& mesh, bool flip);

}  // namespace vexil::engine3d
