/*
 * Deforms a mesh on the CPU: each vertex is carried by one bone matrix and written to its
 * surface's buffer. createBones stores the inverse bind transforms, and skinMesh multiplies them
 * by the current placements each time it is called. The cache held by the animator keeps the
 * previous matrices and buffer versions, so unchanged surfaces can be skipped.
 */
#include "engine3d/anim/Skinning.h"

#include <algorithm>

#include "engine3d/anim/Animator.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/SurfaceUpload.h"

namespace vexil::engine3d {
namespace {

using BoneMatrix = SkinCache::BoneMatrix;

// The cofactor matrix keeps normals perpendicular to their surface under non-uniform scale, which
// the plain matrix would not.
BoneMatrix boneMatrix(const Transform& transform) { return {transform, transform.m.cofactor()}; }

// The matrices of this frame; a bone whose object is gone keeps its last matrix.
void boneMatrices(MeshModel& mesh, Placement placement, const std::vector<BoneMatrix>& last,
                  std::vector<BoneMatrix>& matrices) {
    const std::vector<Transform>& bones = mesh.body().bones;
    if (!mesh.animator) {
        // The single matrix serves all vertices, because deform falls back to index 0 for bones
        // out of range.
        matrices.assign(1, boneMatrix(placement(mesh)));
        return;
    }
    const Animator& animator = *mesh.animator;
    const size_t count = std::min(bones.size(), animator.objectCount());
    matrices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (Object* object = animator.object(i))
            matrices[i] = boneMatrix(placement(*object) * bones[i]);
        else
            matrices[i] = i < last.size() ? last[i] : boneMatrix(Transform());
    }
}

void deform(const Surface& surface, std::span<const BoneMatrix> matrices, graphics::scene::VertexBuffer& buffer) {
    const auto vertices = surface.vertices();
    const auto out = buffer.vertices();
    for (size_t v = 0; v < vertices.size(); ++v) {
        const Vertex& vertex = vertices[v];
        // The fallback reads matrices[0], so the caller must pass at least one matrix.
        const size_t bone = vertex.bone >= 0 && size_t(vertex.bone) < matrices.size() ? size_t(vertex.bone) : 0;
        const Vector p = matrices[bone].transform * vertex.position;
        const Vector n = matrices[bone].normal * vertex.normal;
        graphics::scene::Vertex& to = out[v];
        to.x = p.x;
        to.y = p.y;
        to.z = p.z;
        to.nx = n.x;
        to.ny = n.y;
        to.nz = n.z;
    }
    buffer.changed();
}

}  // namespace

// The inverse takes a vertex into its bone's own space, so an object still placed at its bind
// transform leaves the vertex where it was.
void createBones(MeshModel& mesh) {
    const Animator& animator = *mesh.animator;
    std::vector<Transform>& bones = mesh.body().bones;
    bones.resize(animator.objectCount());
    for (size_t i = 0; i < bones.size(); ++i) {
        Object* object = animator.object(i);
        bones[i] = object ? object->worldTransform().inverse() : Transform();
    }
}

void skinMesh(MeshModel& mesh, Placement placement) {
    // Without an animator the scratch cache starts empty, never matches, and the surfaces are
    // written on each call.
    SkinCache scratch;
    SkinCache& cache = mesh.animator ? mesh.animator->skinCache() : scratch;
    std::vector<BoneMatrix>& matrices = cache.next;
    boneMatrices(mesh, placement, cache.matrices, matrices);
    if (matrices.empty()) matrices.push_back(boneMatrix(placement(mesh)));
    MeshBody& body = mesh.body();
    // The comparison has to come before the swap, which makes the new matrices current and keeps
    // the old storage for reuse.
    const bool samePose = matrices == cache.matrices && cache.geometryVersion == body.geometryVersion();
    cache.matrices.swap(matrices);
    cache.geometryVersion = body.geometryVersion();

    const size_t surfaces = body.surfaceCount();
    // New surfaces get a null buffer, which cannot equal a real one, so they are written the first
    // time.
    cache.buffers.resize(surfaces, nullptr);
    cache.versions.resize(surfaces, 0);
    for (size_t s = 0; s < surfaces; ++s) {
        Surface& surface = body.surface(s);
        graphics::scene::VertexBuffer& buffer = uploadSurface(surface);
        if (samePose && cache.buffers[s] == &buffer && cache.versions[s] == buffer.version()) continue;
        deform(surface, cache.matrices, buffer);
        cache.buffers[s] = &buffer;
        // Read after deform, so the stored version includes this write and a later change by other
        // code shows as a mismatch.
        cache.versions[s] = buffer.version();
    }
}

}  // namespace vexil::engine3d
