// A bounded reader of MD2 files (header "IDP2", version 8): what the file holds, in its own
// axes and units, or nothing for a file that is short, of another kind, or whose counts,
// offsets or indices point outside its data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::engine3d {

struct Md2TexCoord {
    int16_t s = 0, t = 0;
};

struct Md2Triangle {
    std::array<uint16_t, 3> vertex{};    // into each frame's vertices
    std::array<uint16_t, 3> texCoord{};  // into the texture coordinates
};

// One vertex of a frame: position bytes on the file's axes and an index into the 162 normals.
struct Md2PackedVertex {
    std::array<uint8_t, 3> position{};
    uint8_t normal = 0;
};

struct Md2Frame {
    std::array<float, 3> scale{}, translate{};
    std::string name;
    std::vector<Md2PackedVertex> vertices;  // the header's vertex count
};

struct Md2File {
    int32_t skinWidth = 0, skinHeight = 0;
    int32_t vertexCount = 0;
    std::vector<std::string> skins;  // names as stored; empty when the skin table lies outside the file
    std::vector<Md2TexCoord> texCoords;
    std::vector<Md2Triangle> triangles;
    std::vector<Md2Frame> frames;
};

inline constexpr size_t kMd2HeaderSize = 68;
inline constexpr int kMd2NormalCount = 162;

// Every triangle's indices and every vertex's normal index are checked against their tables;
// nothing is allocated beyond what the file's bytes can hold.
std::optional<Md2File> readMd2(std::span<const uint8_t> file);

}  // namespace vexil::engine3d
