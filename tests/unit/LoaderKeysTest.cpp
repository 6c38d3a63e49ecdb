// The loader matrix's conversion of 3DS and X loads, the animation keys both formats give in
// engine space, and the triangles of X faces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine3d/loaders/LoaderConversion.h"
#include "engine3d/loaders/ThreeDsKeys.h"
#include "engine3d/loaders/XKeys.h"
#include "engine3d/loaders/XTriangles.h"

using namespace vexil::engine3d;

namespace {

// The default loader matrix of "3ds": y and z exchanged.
const Transform swapYZ({{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {});

void expectQuat(const Quat& q, float w, float x, float y, float z) {
    EXPECT_NEAR(q.w, w, 1e-6f);
    EXPECT_NEAR(q.v.x, x, 1e-6f);
    EXPECT_NEAR(q.v.y, y, 1e-6f);
    EXPECT_NEAR(q.v.z, z, 1e-6f);
}

ThreeDsTrack track(ThreeDsTrackKind kind, std::vector<ThreeDsKey> keys) { return {kind, 0, std::move(keys)}; }

}  // namespace

TEST(LoaderConversion, ConvertsAndFlipsAsTheMatrixSays) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Transform matrix;
        bool convert, flip;
    };
    const Case cases[] = {
        {"identity", Transform(), false, false},
        {"within the tolerance", Transform({{1.0000005f, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0.0000005f, 0}), false,
         false},
        {"y and z exchanged", swapYZ, true, true},
        {"a translation alone", Transform({}, {0, 0, 0.01f}), true, false},
        {"a turn about y", Transform({{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {}), true, false},
        {"a mirror in z", Transform({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {}), true, true},
        {"not a number", Transform({{nan, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}), true, true},
    };
    for (const Case& c : cases) {
        LoaderConversion conversion(c.matrix);
        EXPECT_EQ(conversion.convert, c.convert) << c.what;
        EXPECT_EQ(conversion.flip, c.flip) << c.what;
    }
    EXPECT_EQ(LoaderConversion(swapYZ).point({1, 2, 3}), Vector(1, 3, 2));
    // Without conversion nothing moves, not even by a tolerated translation.
    LoaderConversion near(Transform({}, {0.0000005f, 0, 0}));
    EXPECT_EQ(near.point({1, 2, 3}), Vector(1, 2, 3));
}

TEST(ThreeDsKeys, RotationsAccumulateAndConvert) {
    const float quarter = float(M_PI / 2);
    ThreeDsNode node;
    node.tracks.push_back(track(ThreeDsTrackKind::rotation, {{0, {quarter, 0, 0, 1}},
                                                             {10, {quarter, 0, 0, 2}},
                                                             {20, {1, 0, 0, 0}},           // too short an axis: no turn
                                                             {31, {quarter, 0, 0, 1}}}));  // past the length
    const float s = std::sqrt(0.5f);
    // No conversion: 90 then 180 degrees about z, then 180 again.
    auto plain = threeDsKeys(node, LoaderConversion(Transform()), 30);
    ASSERT_EQ(plain.size(), 3u);
    expectQuat(plain[0].rotation, s, 0, 0, s);
    expectQuat(plain[1].rotation, 0, 0, 0, 1);
    expectQuat(plain[2].rotation, 0, 0, 0, 1);
    EXPECT_EQ(plain[2].frame, 20);
    // The default 3DS matrix: the file's z is the engine's y, and the mirror turns the other way.
    auto converted = threeDsKeys(node, LoaderConversion(swapYZ), 30);
    ASSERT_EQ(converted.size(), 3u);
    expectQuat(converted[0].rotation, s, 0, -s, 0);
    expectQuat(converted[1].rotation, 0, 0, -1, 0);
}

TEST(ThreeDsKeys, PositionsAndScalesConvert) {
    ThreeDsNode node;
    node.tracks.push_back(track(ThreeDsTrackKind::position, {{0, {1, 2, 3}}, {5, {4, 5, 6}}}));
    node.tracks.push_back(track(ThreeDsTrackKind::scale, {{0, {1, 2, 3}}}));
    // A translation moves positions, never scales.
    const Transform moved({{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {10, 0, 0});
    auto keys = threeDsKeys(node, LoaderConversion(moved), 4);
    ASSERT_EQ(keys.size(), 2u);  // frame 5 is past the length
    EXPECT_EQ(keys[0].kind, LoaderKey::Kind::position);
    EXPECT_EQ(keys[0].vector, Vector(11, 3, 2));
    EXPECT_EQ(keys[1].kind, LoaderKey::Kind::scale);
    EXPECT_EQ(keys[1].vector, Vector(1, 3, 2));
}

TEST(XKeys, KeysByTypeAndSize) {
    auto keyOf = [](uint32_t type, std::vector<std::vector<float>> values) {
        XAnimationKey key;
        key.keyType = type;
        uint32_t time = 0;
        for (const auto& v : values) {
            key.keys.push_back({time += 10, uint32_t(key.values.size()), uint32_t(v.size())});
            key.values.insert(key.values.end(), v.begin(), v.end());
        }
        return key;
    };
    const float s = std::sqrt(0.5f);
    const LoaderConversion none{Transform()};
    const LoaderConversion mirrorZ{Transform({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {})};
    std::vector<LoaderKey> keys;
    uint32_t largest = 0;

    // A scale of -1 is kept as 1; a key of the wrong size is left out but counts for the time.
    appendXKeys(keyOf(1, {{-1, 1, 1}, {1, 2}}), none, keys, largest);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].vector, Vector(1, 1, 1));
    EXPECT_EQ(largest, 20u);

    // Rotations as read without conversion; mirrored they turn the other way; a key with w of
    // 1 is the identity once converted.
    keys.clear();
    appendXKeys(keyOf(0, {{s, 0, s, 0}}), none, keys, largest);
    appendXKeys(keyOf(0, {{s, 0, s, 0}, {1, 0, 0, 0}}), mirrorZ, keys, largest);
    ASSERT_EQ(keys.size(), 3u);
    expectQuat(keys[0].rotation, s, 0, s, 0);
    expectQuat(keys[1].rotation, s, 0, -s, 0);
    expectQuat(keys[2].rotation, 1, 0, 0, 0);

    // Positions take the translation too; matrix keys (type 4) are left out.
    keys.clear();
    appendXKeys(keyOf(2, {{1, 2, 3}}), LoaderConversion(Transform({}, {0, 1, 0})), keys, largest);
    appendXKeys(keyOf(4, {std::vector<float>(16, 1), {}, {}, {}}), none, keys, largest);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].kind, LoaderKey::Kind::position);
    EXPECT_EQ(keys[0].vector, Vector(1, 3, 3));
    EXPECT_EQ(largest, 40u);
}

TEST(XTriangles, FacesBecomeFans) {
    XMesh mesh;
    mesh.vertices.resize(5);
    // A quad, a line (no triangle) and a pentagon.
    mesh.faceStarts = {0, 4, 6, 11};
    mesh.faceIndices = {0, 1, 2, 3, 0, 1, 4, 3, 2, 1, 0};
    EXPECT_EQ(xTriangles(mesh, false),
              (std::vector<XTriangle>{{0, 1, 2, 0}, {0, 2, 3, 0}, {4, 3, 2, 2}, {4, 2, 1, 2}, {4, 1, 0, 2}}));
    EXPECT_EQ(xTriangles(mesh, true),
              (std::vector<XTriangle>{{0, 2, 1, 0}, {0, 3, 2, 0}, {4, 2, 3, 2}, {4, 1, 2, 2}, {4, 0, 1, 2}}));
}
