// The loader of today's formats (OBJ, glTF 2, FBX, Collada, PLY, STL) through the loader table:
// real files of Debian's assimp-testmodels against what `assimp info` reports for them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine3d/anim/Animator.h"
#include "tests/support/AssimpModels.h"
#include "tests/support/BuiltModels.h"
#include "tests/support/GltfWriter.h"
#include "tests/unit/ModelLoading.h"

using namespace vexil;
using namespace vexil::engine3d;
using namespace vexil::engine3d::loaders;
using test::assimpModels;

namespace {

using AssimpLoading = test::ModelLoading;

bool haveModels() { return std::filesystem::exists(assimpModels / "glTF2"); }

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

MeshModel& meshOf(Entity& entity) { return *entity.getModel()->getMeshModel(); }

// The first surface of the first entity (pre-order) that has one.
Surface* firstSurface(Entity& entity) {
    MeshModel& mesh = meshOf(entity);
    if (mesh.body().surfaceCount() > 0) return &mesh.body().surface(0);
    for (Entity* child : entity.children())
        if (Surface* found = firstSurface(*child)) return found;
    return nullptr;
}

Entity* findNamed(Entity& entity, const std::string& name) {
    if (entity.name() == name) return &entity;
    for (Entity* child : entity.children())
        if (Entity* found = findNamed(*child, name)) return found;
    return nullptr;
}

// One triangle facing +z in the file's right-handed space (counter-clockwise seen from +z).
const char* kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n";

// A PLY header of three vertices and two faces, and the vertices; the faces to follow.
const char* kTrianglePly =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
    "property float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0\n1 0 0\n0 1 0\n";

}  // namespace

// Counts, depth and bounds as `assimp info` reports them. The engine's root is assimp's root
// node, so entities are assimp's nodes; bounds are assimp's with z negated (right- to
// left-handed). `assimp info` imports with assimp's quality preset, which joins identical
// vertices as this loader's import does but also computes tangents (vertices that differ only
// in tangent stay apart) and finds degenerate faces (their corners stay apart, and some go):
// duck.dae has 2745 vertices there against 2399 here, Spider_binary.stl 3810 against 3806,
// spider.obj 1571 vertices and 1340 faces against 946 and 1368.
TEST_F(AssimpLoading, RealFilesBuildWhatAssimpReports) {
    if (!haveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
    const struct {
        const char* file;
        size_t nodes, depth, vertices, triangles;
        Vector min, max;
    } cases[] = {
        {"OBJ/box.obj", 2, 2, 8, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"OBJ/spider.obj",
         20,
         2,
         946,
         1368,
         {-92.655235f, -42.233826f, -106.6912f},
         {57.936218f, 37.503952f, 86.6912f}},
        {"glTF2/BoxTextured-glTF/BoxTextured.gltf", 2, 2, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 2, 2, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"FBX/phong_cube.fbx", 2, 2, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Collada/duck.dae", 4, 2, 2399, 4212, {-0.692985f, 0.099294f, -0.613282f}, {0.961799f, 1.6397f, 0.539252f}},
        {"PLY/cube_uv.ply", 1, 1, 24, 12, {-1, -1.000001f, -1}, {1, 1, 1}},
        {"STL/Spider_binary.stl", 2, 2, 3806, 1368, {-3.114895f, -4, -1.649329f}, {3.114895f, 4, 1.649329f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto root = load((assimpModels / c.file).string(), kLoadAnimated);
        ASSERT_TRUE(root);
        const test::BuiltModel built = test::tallyBuilt(*root);
        EXPECT_EQ(built.entities, c.nodes);
        EXPECT_EQ(built.depth, c.depth);
        EXPECT_EQ(built.vertices, c.vertices);
        EXPECT_EQ(built.triangles, c.triangles);
        const float tolerance = 1e-4f * std::max(1.0f, c.max.x - c.min.x);
        EXPECT_NEAR(built.lo.x, c.min.x, tolerance);
        EXPECT_NEAR(built.hi.x, c.max.x, tolerance);
        EXPECT_NEAR(built.lo.y, c.min.y, tolerance);
        EXPECT_NEAR(built.hi.y, c.max.y, tolerance);
        EXPECT_NEAR(built.lo.z, -c.max.z, tolerance);
        EXPECT_NEAR(built.hi.z, -c.min.z, tolerance);
    }
}

// The node tree keeps assimp's names and nesting; LoadMesh's hint builds the same tree (the
// command flattens it) without an animator.
TEST_F(AssimpLoading, TheHierarchyKeepsNamesAndNesting) {
    if (!haveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto fbx = load((assimpModels / "FBX/box.fbx").string());
    ASSERT_TRUE(fbx);
    Entity* node = fbx.get();
    for (const char* name : {"RootNode", "root_$AssimpFbx$_GeometricTranslation", "root_$AssimpFbx$_GeometricRotation",
                             "root_$AssimpFbx$_GeometricScaling", "root"}) {
        ASSERT_TRUE(node);
        EXPECT_EQ(node->name(), name);
        node = node->children().empty() ? nullptr : node->children()[0];
    }
    auto spider = load((assimpModels / "OBJ/spider.obj").string(), kLoadStatic);
    ASSERT_TRUE(spider);
    EXPECT_FALSE(spider->animator);
    EXPECT_EQ(spider->name(), "spider.obj");
    ASSERT_EQ(spider->children().size(), 19u);
    EXPECT_EQ(spider->children()[0]->name(), "HLeib01");
    EXPECT_EQ(spider->children()[1]->name(), "OK");
}

// z is negated: a point at z = 1 lands at z = -1, a face keeps facing where it faced (its given
// and its computed normal point to -z) and winds the engine's way round. A mirroring loader
// matrix mirrors once more, so faces keep the file's order; an extension in upper case is
// another entry.
TEST_F(AssimpLoading, RightHandedFilesTurnLeftHanded) {
    const std::string plain = write("Tri.OBJ", bytesOf(kTriangleObj));
    const std::string normals =
        write("normals.obj", bytesOf(std::string(kTriangleObj) + "vn 0 0 1\nf 1//1 2//1 3//1\n"));
    auto loaded = load(plain);
    ASSERT_TRUE(loaded);
    Surface* surface = firstSurface(*loaded);
    ASSERT_TRUE(surface);
    std::vector<Vector> corners = test::cornerPositions(*surface);
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners[0], Vector(0, 0, 0));
    EXPECT_EQ(corners[1], Vector(0, 1, -1));
    EXPECT_EQ(corners[2], Vector(1, 0, 0));
    const Vector computed = surface->vertices()[0].normal;
    EXPECT_LT(computed.z, -0.5f);
    auto given = load(normals);
    ASSERT_TRUE(given);
    Surface* withNormals = firstSurface(*given);
    ASSERT_TRUE(withNormals);
    EXPECT_EQ(withNormals->triangleCount(), 2u);
    EXPECT_EQ(withNormals->vertices().back().normal, Vector(0, 0, -1));

    matrices.set("obj", Transform(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), {}));
    matrices.set("OBJ", Transform(Matrix({2, 0, 0}, {0, 2, 0}, {0, 0, 2}), {}));
    auto exchanged = load(plain);
    ASSERT_TRUE(exchanged);
    corners = test::cornerPositions(*firstSurface(*exchanged));
    EXPECT_EQ(corners[0], Vector(0, 0, 0));
    EXPECT_EQ(corners[1], Vector(1, 0, 0));
    EXPECT_EQ(corners[2], Vector(0, -1, 1));
}

// One brush per material: diffuse colour, the alpha `d` gives, shininess from the exponent and
// the texture found beside the file (any letter case); vertex colours; a second texture set.
TEST_F(AssimpLoading, MaterialsColoursAndTextureSets) {
    graphics::texture::test::writeTarga(folder / "Skin.TGA", 2, 2, std::vector<uint32_t>(4, 0xFF808080));
    write("two.mtl", bytesOf("newmtl Glass\nKd 0.2 0.4 0.6\nd 0.5\nNs 64\n"
                             "newmtl Skin\nKd 0.5 0.5 0.5\nmap_Kd textures\\skin.tga\n"));
    const std::string obj =
        "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
        "usemtl Glass\nf 1/1 2/2 3/3\nusemtl Skin\nf 2/2 4/1 3/3\n";
    auto loaded = load(write("two.obj", bytesOf(obj)));
    ASSERT_TRUE(loaded);
    MeshModel& mesh = meshOf(*loaded->children().at(0));
    ASSERT_EQ(mesh.body().surfaceCount(), 2u);
    const graphics::texture::BrushRecord* glass = nullptr;
    const graphics::texture::BrushRecord* skin = nullptr;
    for (const auto& surface : mesh.body().surfaces()) {
        const auto& record = surface->brush().record();
        (record.textures[0] ? skin : glass) = &record;
    }
    ASSERT_TRUE(glass && skin);
    EXPECT_NEAR(glass->render.red, 0.2f, 1e-6);
    EXPECT_NEAR(glass->render.blue, 0.6f, 1e-6);
    EXPECT_EQ(glass->render.alpha, 0.5f);
    EXPECT_EQ(glass->render.shininess, 0.5f);
    EXPECT_EQ(skin->render.green, 1.0f);  // a textured material draws untinted

    if (!haveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto coloured = load((assimpModels / "OBJ/cube_with_vertexcolors.obj").string());
    ASSERT_TRUE(coloured);
    bool first = false;  // the colour of the file's first vertex
    for (const Vertex& v : firstSurface(*coloured)->vertices())
        first = first || (v.red == 0.48627f && v.green == 0.43137f && v.blue == 0.47059f);
    EXPECT_TRUE(first);
    auto twoSets = load((assimpModels / "Collada/cube_with_2UVs.DAE").string());
    ASSERT_TRUE(twoSets);
    bool differ = false;
    for (const Vertex& v : firstSurface(*twoSets)->vertices())
        differ = differ || v.coords[0].u != v.coords[1].u || v.coords[0].v != v.coords[1].v;
    EXPECT_TRUE(differ);
    // glb: the texture the file embeds, decoded from memory.
    auto glb = load((assimpModels / "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb").string());
    ASSERT_TRUE(glb);
    EXPECT_TRUE(firstSurface(*glb)->brush().record().textures[0]);
}

// Each animation of the file is a sequence of the root's animator, keyed in frames at
// kAssimpFramesPerSecond; LoadAnimSeq's hint loads the nodes alone for their animation.
TEST_F(AssimpLoading, AnimationsBecomeSequences) {
    test::GltfModel model;
    model.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    model.indices = {0, 1, 2};
    model.animations = {{{0, 1}, {0, 0, 0, 1, 0, 0}}, {{0, 0.5f}, {0, 0, 0, 0, 3, 4}}};
    const test::GltfFile gltf = test::writeGltf(model);
    write("MODEL.BIN", gltf.bin);
    const std::string file = write("moving.gltf", bytesOf(gltf.json));
    auto root = load(file);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->animator);
    Animator& animator = *root->animator;
    ASSERT_EQ(animator.sequenceCount(), 2u);
    EXPECT_EQ(animator.sequenceLength(0), 60);
    EXPECT_EQ(animator.sequenceLength(1), 30);
    Entity* mover0 = findNamed(*root, "Mover0");
    Entity* mover1 = findNamed(*root, "Mover1");
    ASSERT_TRUE(mover0 && mover1);
    animator.animate(Animator::kLoop, 1, 0, 0);
    animator.update(30);
    EXPECT_NEAR(mover0->position().x, 0.5f, 1e-5);
    animator.animate(Animator::kLoop, 1, 1, 0);
    animator.update(15);
    EXPECT_NEAR(mover1->position().y, 1.5f, 1e-5);
    EXPECT_NEAR(mover1->position().z, -2.0f, 1e-5);

    auto sequences = load(file, kLoadSequence);
    ASSERT_TRUE(sequences && sequences->animator);
    EXPECT_EQ(firstSurface(*sequences), nullptr);
    EXPECT_EQ(animator.addSequencesByName(*sequences->animator), 3);
}

// simple_skin: the joint's rotation keys turn it between two times, and the mesh's upper
// vertices, bound to it, move with it.
TEST_F(AssimpLoading, ASkinnedGltfFollowsItsBones) {
    if (!haveModels()) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto root = load((assimpModels / "glTF2/simple_skin/simple_skin.gltf").string());
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->animator);
    EXPECT_EQ(root->animator->sequenceCount(), 1u);
    ASSERT_EQ(root->body().bones.size(), root->animator->objectCount());
    Entity* joint = findNamed(*root, "nodes[2]");
    ASSERT_TRUE(joint);
    EXPECT_EQ(root->animator->object(2), joint);
    size_t onJoint = 0;
    for (const Vertex& v : root->body().surface(0).vertices()) onJoint += v.bone == 2;
    EXPECT_GT(onJoint, 0u);

    root->animator->animate(Animator::kLoop, 1, 0, 0);
    root->animator->update(0);
    const Quat before = joint->rotation();
    root->animator->update(30);  // half a second: a turn of 45 degrees about z
    const Quat after = joint->rotation();
    EXPECT_LT(std::fabs(before.dot(after)), 0.999f);
    // The top corner's world place follows the joint: bone matrix * vertex position.
    const Vertex* top = nullptr;
    for (const Vertex& v : root->body().surface(0).vertices())
        if (v.bone == 2 && (!top || v.position.y > top->position.y)) top = &v;
    ASSERT_TRUE(top);
    const Vector moved = joint->worldTransform() * (root->body().bones[2] * top->position);
    EXPECT_GT((moved - top->position).length(), 0.1f);
}

// Files assimp refuses, and damaged ones (some of which would keep assimp busy for minutes or
// make it abort), load as nothing; the next load works.
TEST_F(AssimpLoading, BadFilesLoadAsNothing) {
    std::vector<std::string> files = {
        write("empty.glb", {}), write("noise.gltf", bytesOf("{\"asset\":")),
        write("bad.ply", bytesOf("ply\nformat ascii 1.0\nelement vertex 99999999\n")),
        write("huge.ply", bytesOf("ply\nformat binary_little_endian 1.0\nelement vertex "
                                  "99999999\nproperty float x\nend_header\n")),
        write("glued.ply", bytesOf("ply\nformat ascii 1.0\nelement vertex 1\nproperty "
                                   "float x-end_header\n0\n")),
        // The vertices twice: assimp would write past its buffers.
        write("twice.ply", bytesOf(std::string(kTrianglePly).replace(21, 0, "element vertex 1\nproperty float x\n"))),
        // A face without indices: assimp's triangulation would abort.
        write("zero.ply", bytesOf(std::string(kTrianglePly) + "3 0 1 2\n0\n")),
        write("nothing.fbx", bytesOf("Kaydara FBX Binary  \0garbage")), (folder / "missing.obj").string(),
        write("x.unknown", bytesOf(kTriangleObj))};
    if (haveModels()) {
        for (const char* name : {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", "glTF2/MissingBin/BoxTextured.gltf",
                                 "glTF2/RecursiveNodes/RecursiveNodes.gltf", "invalid/empty.obj", "invalid/empty.ply"})
            files.push_back((assimpModels / name).string());
        const auto glb = test::fileBytes(assimpModels / "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
        files.push_back(write("cut.glb", {glb.begin(), glb.begin() + long(glb.size() / 2)}));
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(load(file));
    }
    EXPECT_TRUE(load(write("tri.obj", bytesOf(kTriangleObj))));
    EXPECT_TRUE(load(write("tri.ply", bytesOf(std::string(kTrianglePly) + "3 0 1 2\n3 0 2 1\n"))));
}
