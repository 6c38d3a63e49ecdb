// vexil_animation_bench: frames of 100 skinned characters of 2,000 vertices and 30 bones. Each
// frame every character's animator advances (rotation keys on every bone, looping) and its
// vertices are deformed into its surface's buffer. The engine (Animator, entities, skinMesh)
// next to the same frame written by hand over plain arrays.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Figures.h"
#include "engine3d/anim/Animator.h"
#include "engine3d/anim/Skinning.h"
#include "engine3d/entity/World.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"

namespace {

using namespace vexil::engine3d;
using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

// 30 bones in limbs of 6 make five chains, each a root bone with five bones hanging in line below
// it in the hierarchy.
constexpr int kCharacters = 100, kVertices = 2000, kBones = 30, kLimb = 6, kLength = 30;
// The last key frame equals kLength, and the keys are 15 frames apart. plainFrame has that spacing
// written into its segment choice and its division, so the numbers have to change together.
constexpr int kKeyFrames[] = {0, 15, 30};

// Bone b hangs off the previous bone of its limb, or off the mesh at a limb's start.
int parentBone(int b) { return b % kLimb == 0 ? -1 : b - 1; }
// Limb roots stand side by side at x = -2 to 2, and every other bone sits 0.5 above its parent.
// Bone 12 starts limb 2 at (0, 1, 0); bone 13 is offset from it by (0, 0.5, 0).
Vector bonePosition(int b) { return b % kLimb == 0 ? Vector(float(b / kLimb) - 2, 1, 0) : Vector(0, 0.5f, 0); }
// The angles are in degrees before conversion and differ for each bone and key: bone 4 at key 2
// gets 24 and 26 degrees.
Quat boneKey(int b, int key) { return Quat::fromAngles(radians(float(key * 10 + b)), radians(float(key * 15 - b)), 0); }

// Lays the vertices out as a flat grid of 40 columns and 50 rows, 0.1 apart. Vertex 85 is column 5
// of row 2, so it sits at x = -1.5, y = 0.2.
Vertex characterVertex(int v) {
    Vertex vertex;
    vertex.position = {float(v % 40) * 0.1f - 2, float(v / 40) * 0.1f, 0.1f};
    vertex.normal = {0, 0, 1};
    vertex.coords[0] = {float(v % 40) / 40, float(v / 40) / 50};
    vertex.bone = 1 + v % kBones;  // 0 is the mesh itself
    return vertex;
}

MeshModel& buildCharacter(World& world, int index) {
    auto& mesh = *world.add(std::make_unique<MeshModel>(), nullptr).getModel()->getMeshModel();
    mesh.setPosition({float(index % 10) * 5, 0, float(index / 10) * 5});
    Surface& surface = mesh.body().createSurface(vexil::graphics::texture::Brush());
    surface.reserve(kVertices, kVertices);
    for (int v = 0; v < kVertices; ++v) surface.addVertex(characterVertex(v));
    // v is even, so it is never column 39 and v + 1 stays on the same row, while v + 40 is the
    // vertex one row up. The bound keeps v + 40 below kVertices.
    for (uint16_t v = 0; v + 41 < kVertices; v += 2) surface.addTriangle({{v, uint16_t(v + 1), uint16_t(v + 40)}});
    // The mesh takes slot 0 and bone b slot b + 1, the same numbering characterVertex uses for its
    // bone index.
    std::vector<Object*> objects{&mesh};
    for (int b = 0; b < kBones; ++b) {
        // A parent has a lower number than its child, so it is already in objects when the child
        // is added.
        Entity* parent = parentBone(b) < 0 ? static_cast<Entity*>(&mesh) : objects[size_t(parentBone(b)) + 1];
        Object& bone = *world.add(std::make_unique<Pivot>(), parent).getObject();
        bone.setPosition(bonePosition(b));
        for (int key = 0; key < 3; ++key) bone.pendingAnimation.setRotationKey(kKeyFrames[key], boneKey(b, key));
        objects.push_back(&bone);
    }
    mesh.animator = std::make_unique<Animator>(objects, kLength);
    createBones(mesh);
    mesh.animator->animate(Animator::kLoop, 1, 0, 0);
    return mesh;
}

Transform worldPlacement(Object& object) { return object.worldTransform(); }

void engineFrame(benchmark::State& state) {
    EntityRegistry live;
    World world(live);
    std::vector<MeshModel*> characters;
    // All characters are built before the timed loop, so the cost of building them stays out of
    // the figure.
    for (int c = 0; c < kCharacters; ++c) characters.push_back(&buildCharacter(world, c));
    for (auto _ : state) {
        for (MeshModel* character : characters) {
            character->animate(0.5f);
            skinMesh(*character, &worldPlacement);
        }
        benchmark::DoNotOptimize(characters[0]->body().surface(0).hardware().buffer->vertices()[0].x);
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

// The same frame by hand: key arrays per bone, world transforms parents first, bone matrices,
// and the vertices through them into a buffer of the scene's vertices.
void plainFrame(benchmark::State& state) {
    // bind holds inverse bind placements with the mesh at 0 and bone b at b + 1; world holds only
    // the bones, with bone b at b. The two indices differ by one throughout the loops below.
    struct Character {
        Transform place;
        float time = 0;
        std::vector<Transform> bind, world;
        std::vector<Vertex> vertices;
        std::vector<vexil::graphics::scene::Vertex> out;
    };
    // One key table serves all characters, flattened so that key k of bone b is at b * 3 + k.
    std::vector<Quat> keys(kBones * 3);
    for (int b = 0; b < kBones; ++b)
        for (int key = 0; key < 3; ++key) keys[size_t(b * 3 + key)] = boneKey(b, key);
    std::vector<Character> characters(kCharacters);
    for (int c = 0; c < kCharacters; ++c) {
        Character& ch = characters[size_t(c)];
        ch.place = {Matrix(), {float(c % 10) * 5, 0, float(c / 10) * 5}};
        ch.world.resize(kBones);
        ch.bind.resize(kBones + 1);
        ch.bind[0] = ch.place.inverse();
        for (int b = 0; b < kBones; ++b) {
            Transform local{Matrix(), bonePosition(b)};
            // The bind pose uses the bone offsets without rotation. Going up in b means the
            // parent's world transform is ready before it is read.
            ch.world[size_t(b)] = (parentBone(b) < 0 ? ch.place : ch.world[size_t(parentBone(b))]) * local;
            ch.bind[size_t(b) + 1] = ch.world[size_t(b)].inverse();
        }
        for (int v = 0; v < kVertices; ++v) ch.vertices.push_back(characterVertex(v));
        ch.out.resize(kVertices);
    }
    std::vector<Transform> matrices(kBones + 1);
    std::vector<Matrix> normals(kBones + 1);
    for (auto _ : state) {
        for (Character& ch : characters) {
            ch.time += 0.5f;
            // Subtracting the length instead of setting zero keeps any remainder. Time stays below
            // 30, so segment is 0 or 1 and segment + 1 never passes the third key.
            if (ch.time >= kLength) ch.time -= kLength;
            const int segment = ch.time < 15 ? 0 : 1;
            // The fraction of the way between two keys: at time 20 the segment is 1 and m is (20 -
            // 15) / 15, a third.
            const float m = (ch.time - float(kKeyFrames[segment])) / 15;
            matrices[0] = ch.place * ch.bind[0];
            for (int b = 0; b < kBones; ++b) {
                Quat q = slerp(keys[size_t(b * 3 + segment)], keys[size_t(b * 3 + segment + 1)], m).normalized();
                Transform local = Transform::of(bonePosition(b), q, {1, 1, 1});
                ch.world[size_t(b)] = (parentBone(b) < 0 ? ch.place : ch.world[size_t(parentBone(b))]) * local;
                // The inverse bind takes a vertex from its bind position into the bone's space,
                // and the current world transform takes it back out to where the bone is now.
                matrices[size_t(b) + 1] = ch.world[size_t(b)] * ch.bind[size_t(b) + 1];
            }
            // Normals go through the cofactor matrix, which keeps them perpendicular to the
            // surface even under uneven scale; for a pure rotation it equals the rotation itself.
            // It is computed once per bone instead of once per vertex.
            for (size_t i = 0; i < matrices.size(); ++i) normals[i] = matrices[i].m.cofactor();
            for (size_t v = 0; v < ch.vertices.size(); ++v) {
                const Vertex& vertex = ch.vertices[v];
                const size_t bone = size_t(vertex.bone);
                Vector p = matrices[bone] * vertex.position, n = normals[bone] * vertex.normal;
                auto& to = ch.out[v];
                to.x = p.x, to.y = p.y, to.z = p.z;
                to.nx = n.x, to.ny = n.y, to.nz = n.z;
            }
        }
        benchmark::DoNotOptimize(characters[0].out[0].x);
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("SkinnedFrame/Engine", engineFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SkinnedFrame/Plain", plainFrame)->Unit(benchmark::kMillisecond);
    return vexil::bench::runBenchmarks(argc, argv,
                                       {{"engine / plain", "SkinnedFrame/Engine", "SkinnedFrame/Plain", 0}});
}
