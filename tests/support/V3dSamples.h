// Native model files made by code: a small model with everything the format carries, and a
// large grid for benchmarks.
#pragma once

#include <cmath>

#include "tests/support/V3dWriter.h"

namespace vexil::test {

// Two textures (the second named with `\` and a folder: loaders find it beside the model), two
// brushes, a root mesh of four vertices in two triangle sets (brush 0 and a
// default brush) skinned by two child bones with keys, and a 10-frame animation on the root.
inline engine3d::loaders::V3dFile sampleV3d() {
    using namespace engine3d::loaders;
    V3dFile file;
    file.version = 1;
    file.textures.push_back({"Wall.TGA", 9, 2, 0, 0, 1, 1, 0});
    file.textures.push_back({"maps\\detail.tga", 0x10009, 3, 0.5f, 0.25f, 2, 4, 30});
    V3dBrush brush0{"stone", 1, 0.5f, 0.25f, 1, 0.75f, 0, 2, {}};
    brush0.textures.fill(-1);
    brush0.textures[0] = 0;
    brush0.textures[2] = 1;
    V3dBrush brush1{"glass", 0.2f, 0.4f, 0.6f, 0.5f, 0, 1, 16, {}};
    brush1.textures.fill(-1);
    file.brushes = {brush0, brush1};

    V3dMesh mesh;
    mesh.brush = 1;
    mesh.hasNormals = true;
    for (int i = 0; i < 4; ++i) {
        V3dVertex v;
        v.position = {float(i & 1), float(i >> 1), 0};
        v.normal = {0, 0, -1};
        v.color = {0.25f * float(i), 0.5f, 1};
        v.texCoords = {{{float(i & 1), float(i >> 1)}, {0.5f, float(i)}}};
        v.bone = i < 2 ? 1 : 2;
        mesh.vertices.push_back(v);
    }
    mesh.triangleSets.push_back({0, {{0, 1, 2}}});
    mesh.triangleSets.push_back({-1, {{1, 3, 2}}});
    mesh.bones = {1, 2};

    V3dNode root;
    root.name = "root";
    root.position = {0, 0, 0};
    root.scale = {1, 1, 1};
    root.rotation = {1, 0, 0, 0};
    root.children = {1, 2};
    root.mesh = mesh;
    root.frames = 10;

    auto bone = [](const char* name, float x) {
        V3dNode node;
        node.name = name;
        node.position = {x, 0, 0};
        node.scale = {1, 1, 1};
        node.rotation = {1, 0, 0, 0};
        node.parent = 0;
        node.bone = true;
        V3dKey first{0, V3dKey::kPosition | V3dKey::kRotation, {x, 0, 0}, {}, {1, 0, 0, 0}};
        V3dKey last{10, V3dKey::kPosition | V3dKey::kRotation, {x, 2, 0}, {}, {0.70710677f, 0, 0.70710677f, 0}};
        V3dKey scale{5, V3dKey::kScale, {}, {2, 2, 2}, {}};
        node.keys = {first, last, scale};
        return node;
    };
    file.nodes = {root, bone("bone1", -1), bone("bone2", 1)};
    return file;
}

// A flat grid of `side` x `side` vertices in one mesh: 2 (side - 1)^2 triangles with one brush.
inline engine3d::loaders::V3dFile gridV3d(int side) {
    using namespace engine3d::loaders;
    V3dFile file;
    V3dBrush brush{"grid", 1, 1, 1, 1, 0, 0, 0, {}};
    brush.textures.fill(-1);
    file.brushes.push_back(brush);
    V3dMesh mesh;
    mesh.brush = 0;
    mesh.hasNormals = true;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            V3dVertex v;
            v.position = {float(x), std::sin(float(x + z) * 0.1f), float(z)};
            v.normal = {0, 1, 0};
            v.color = {1, 1, 1};
            v.texCoords = {{{float(x) / float(side), float(z) / float(side)}, {}}};
            mesh.vertices.push_back(v);
        }
    }
    V3dTriangles set{0, {}};
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const auto a = uint32_t(z * side + x), b = a + 1, c = a + uint32_t(side), d = c + 1;
            set.indices.push_back({a, c, d});
            set.indices.push_back({a, d, b});
        }
    }
    mesh.triangleSets.push_back(std::move(set));
    V3dNode root;
    root.name = "grid";
    root.scale = {1, 1, 1};
    root.rotation = {1, 0, 0, 0};
    root.mesh = std::move(mesh);
    file.nodes.push_back(std::move(root));
    return file;
}

}  // namespace vexil::test
