/*
 * Splits each face of a mesh into a fan of triangles around its first index, keeping the face
 * number with each.
 */
#include "engine3d/loaders/XTriangles.h"

namespace vexil::engine3d {

std::vector<XTriangle> xTriangles(const XMesh& mesh, bool flip) {
    std::vector<XTriangle> triangles;
    triangles.reserve(mesh.faceIndices.size());
    for (uint32_t f = 0; f < mesh.faceCount(); ++f) {
        const uint32_t* index = mesh.faceIndices.data() + mesh.faceStarts[f];
        const uint32_t count = mesh.faceStarts[f + 1] - mesh.faceStarts[f];
        // The quad 5, 6, 7, 8 gives 5 6 7 and 5 7 8, or flipped 5 7 6 and 5 8 7; fewer than three
        // indices give nothing.
        for (uint32_t k = 2; k < count; ++k) {
            if (flip) {
                triangles.push_back({index[0], index[k], index[k - 1], f});
            } else {
                triangles.push_back({index[0], index[k - 1], index[k], f});
            }
        }
    }
    return triangles;
}

}  // namespace vexil::engine3d
