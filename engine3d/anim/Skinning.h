// Skinned meshes: each vertex follows one object of the mesh's animator (its bone), so the
// mesh deforms as the animation moves the bones. The deformed vertices go straight into the
// surfaces' hardware buffers, in world space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {

class MeshModel;
class Object;

// Binds the mesh to the current pose: bone i becomes the inverse of the world transform of the
// mesh's animator object i (index 0 is the mesh itself when a loader made the list). Needs the
// mesh's animator.
void createBones(MeshModel& mesh);

// Where an animator object stands in the frame being drawn (its render transform).
using Placement = Transform (*)(Object& object);

// Fills the hardware buffers of the mesh's surfaces with its vertices carried by the bones:
// position B * p and normal N * n (not renormalised) with B = placement of object b * bone b and
// N the cofactor matrix of B, b the vertex's bone (bone 0 when the index has no bone). A surface
// whose buffer, geometry and bone matrices are what the last call wrote is left alone. A mesh
// without an animator is drawn undeformed at its own placement.
void skinMesh(MeshModel& mesh, Placement placement);

// What a skinned mesh last wrote, kept by the mesh's animator so that a pose that did not
// change costs no vertices.
struct SkinCache {
    struct BoneMatrix {
        Transform transform;
        Matrix normal;
        bool operator==(const BoneMatrix&) const = default;
    };
    std::vector<BoneMatrix> matrices, next;
    uint64_t geometryVersion = 0;
    // Per surface: the buffer written and its version after the write.
    std::vector<const void*> buffers;
    std::vector<uint64_t> versions;
};

}  // namespace vexil::engine3d
