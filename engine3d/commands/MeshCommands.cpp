// Whole meshes: making them (empty, the primitives, copies) and the operations on all of their
// geometry.
#include "engine3d/commands/MeshCommands.h"

#include "engine3d/commands/EntityArguments.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/mesh/MeshesIntersect.h"
#include "engine3d/mesh/Primitives.h"
#include "graphics/scene/SceneCommands.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

// Outside the range the geometry would address missing vertices or outgrow its indices, so the
// count is refused in every mode.
void checkSegments(int32_t segments, int32_t least) {
    // Both bounds are allowed. The least count depends on the shape, since spheres have a
    // different minimum constant from cylinders and cones.
    if (segments < least || segments > kMaxSegments) runtimeError("Illegal number of segments");
}

// Common path of the mesh creators: build fills the body of a new model, which is handed to the
// world only when complete. The world is checked first so that no geometry is built without it,
// while the parent is resolved afterwards in created().
template <class Build>
int32_t createMesh(int32_t parent, Build build) {
    requireWorld();
    auto model = std::make_unique<MeshModel>();
    build(model->body());
    return created(std::move(model), parent);
}

int32_t CreateMesh(int32_t parent) {
    // An empty builder leaves the new mesh without added geometry.
    return createMesh(parent, [](MeshBody&) {});
}

int32_t CreateCube(int32_t parent) { return createMesh(parent, buildCube); }

int32_t CreateSphere(int32_t segments, int32_t parent) {
    checkSegments(segments, kMinSphereSegments);
    return createMesh(parent, [&](MeshBody& body) { buildSphere(body, segments); });
}

int32_t CreateCylinder(int32_t segments, int32_t solid, int32_t parent) {
    checkSegments(segments, kMinRoundSegments);
    return createMesh(parent, [&](MeshBody& body) { buildCylinder(body, segments, solid != 0); });
}

int32_t CreateCone(int32_t segments, int32_t solid, int32_t parent) {
    checkSegments(segments, kMinRoundSegments);
    return createMesh(parent, [&](MeshBody& body) { buildCone(body, segments, solid != 0); });
}

// Adds the source's geometry to a new body. The source entity's placement, name and entity brush
// are not carried over.
int32_t CopyMesh(int32_t mesh, int32_t parent) {
    MeshBody& source = requireMesh(mesh).body();
    return createMesh(parent, [&](MeshBody& body) { body.add(source); });
}

// Changes the geometry itself, not the entity's scale. The matrix is diagonal with no offset, so
// scales 2, 1, 1 turn the point (3, 4, 5) into (6, 4, 5).
void ScaleMesh(int32_t mesh, float x, float y, float z) {
    requireMesh(mesh).body().transform({{{x, 0, 0}, {0, y, 0}, {0, 0, z}}, {}});
}

void RotateMesh(int32_t mesh, float pitch, float yaw, float roll) {
    // The angles arrive in degrees and are converted for the matrix, so 180 becomes about 3.1416.
    requireMesh(mesh).body().transform({Matrix::rotation(radians(pitch), radians(yaw), radians(roll)), {}});
}

// Only the offset is supplied; the matrix part keeps its default.
void PositionMesh(int32_t mesh, float x, float y, float z) { requireMesh(mesh).body().transform({{}, {x, y, z}}); }

void FitMesh(int32_t mesh, float x, float y, float z, float width, float height, float depth, int32_t uniform) {
    requireMesh(mesh).body().fit(Box::fromCornerAndSize({x, y, z}, {width, height, depth}), uniform != 0);
}

void FlipMesh(int32_t mesh) { requireMesh(mesh).body().flip(); }

void PaintMesh(int32_t mesh, int32_t brush) {
    MeshBody& body = requireMesh(mesh).body();
    body.paint(graphics::scene::requireBrush(brush));
}

// The source comes first and the destination, the one that changes, second. The test for adding a
// mesh to itself applies in debug runs only.
void AddMesh(int32_t sourceMesh, int32_t destinationMesh) {
    MeshModel& source = requireMesh(sourceMesh);
    MeshModel& destination = requireMesh(destinationMesh);
    if (&source == &destination && runtime::debugMode()) runtimeError("A mesh cannot be added to itself");
    destination.body().add(source.body());
}

void UpdateNormals(int32_t mesh) { requireMesh(mesh).body().updateNormals(); }

void LightMesh(int32_t mesh, float red, float green, float blue, float range, float x, float y, float z) {
    // Only the colour is divided by 255, so 255, 51, 0 becomes 1, 0.2, 0; the range and position
    // pass through unchanged.
    requireMesh(mesh).body().light(Vector{red, green, blue} / 255, range, {x, y, z});
}

// Extents come from the body's bounding box, with no entity transform applied here.
float MeshWidth(int32_t mesh) { return requireMesh(mesh).body().boundingBox().width(); }
float MeshHeight(int32_t mesh) { return requireMesh(mesh).body().boundingBox().height(); }
float MeshDepth(int32_t mesh) { return requireMesh(mesh).body().boundingBox().depth(); }

int32_t MeshesIntersect(int32_t meshA, int32_t meshB) {
    // Resolved in its own statement so that a bad first handle is reported before the second is
    // looked at.
    MeshModel& a = requireMesh(meshA);
    return meshesIntersect(a, requireMesh(meshB)) ? 1 : 0;
}

const CommandLink kCommands[] = {
    command<&CreateMesh>("%CreateMesh%parent=0"),
    command<&CreateCube>("%CreateCube%parent=0"),
    command<&CreateSphere>("%CreateSphere%segments=8%parent=0"),
    command<&CreateCylinder>("%CreateCylinder%segments=8%solid=1%parent=0"),
    command<&CreateCone>("%CreateCone%segments=8%solid=1%parent=0"),
    command<&CopyMesh>("%CopyMesh%mesh%parent=0"),
    command<&ScaleMesh>("ScaleMesh%mesh#x_scale#y_scale#z_scale"),
    command<&RotateMesh>("RotateMesh%mesh#pitch#yaw#roll"),
    command<&PositionMesh>("PositionMesh%mesh#x#y#z"),
    command<&FitMesh>("FitMesh%mesh#x#y#z#width#height#depth%uniform=0"),
    command<&FlipMesh>("FlipMesh%mesh"),
    command<&PaintMesh>("PaintMesh%mesh%brush"),
    command<&AddMesh>("AddMesh%source_mesh%dest_mesh"),
    command<&UpdateNormals>("UpdateNormals%mesh"),
    command<&LightMesh>("LightMesh%mesh#red#green#blue#range=0#x=0#y=0#z=0"),
    command<&MeshWidth>("#MeshWidth%mesh"),
    command<&MeshHeight>("#MeshHeight%mesh"),
    command<&MeshDepth>("#MeshDepth%mesh"),
    command<&MeshesIntersect>("%MeshesIntersect%mesh_a%mesh_b"),
};

}  // namespace

// Narrows in two steps, since an entity may be no model at all or a model of another kind; both
// end in the same error. It stands outside the unnamed namespace because the header declares it
// for other callers.
MeshModel& requireMesh(int32_t handle) {
    Model* model = requireEntity(handle).getModel();
    MeshModel* mesh = model ? model->getMeshModel() : nullptr;
    if (!mesh) runtimeError("Entity is not a mesh");
    return *mesh;
}

std::span<const CommandLink> meshCommands() { return kCommands; }

}  // namespace vexil::engine3d
