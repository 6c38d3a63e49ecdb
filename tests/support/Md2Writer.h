// Writes an MD2 file from the reader's struct, for tests and fuzz seeds: header, skins, texture
// coordinates, triangles, then frames, at the offsets a real file uses. No GL commands.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/loaders/Md2Reader.h"

namespace vexil::test {

inline std::vector<uint8_t> writeMd2(const engine3d::Md2File& m) {
    std::vector<uint8_t> out;
    auto u8 = [&](uint32_t v) { out.push_back(uint8_t(v)); };
    auto u16 = [&](uint32_t v) { u8(v), u8(v >> 8); };
    auto i32 = [&](int64_t v) { u16(uint32_t(v)), u16(uint32_t(v) >> 16); };
    auto f32 = [&](float v) { i32(std::bit_cast<uint32_t>(v)); };
    auto text = [&](const std::string& s, size_t length) {
        for (size_t i = 0; i < length; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
    };
    const int64_t frameSize = 40 + 4 * int64_t(m.vertexCount);
    const int64_t skins = engine3d::kMd2HeaderSize, texCoords = skins + 64 * int64_t(m.skins.size()),
                  triangles = texCoords + 4 * int64_t(m.texCoords.size()),
                  frames = triangles + 12 * int64_t(m.triangles.size()),
                  end = frames + frameSize * int64_t(m.frames.size());
    text("IDP2", 4);
    for (int64_t v : {int64_t(8), int64_t(m.skinWidth), int64_t(m.skinHeight), frameSize, int64_t(m.skins.size()),
                      int64_t(m.vertexCount), int64_t(m.texCoords.size()), int64_t(m.triangles.size()), int64_t(0),
                      int64_t(m.frames.size()), skins, texCoords, triangles, frames, end, end})
        i32(v);
    for (const auto& s : m.skins) text(s, 64);
    for (const auto& tc : m.texCoords) u16(uint16_t(tc.s)), u16(uint16_t(tc.t));
    for (const auto& t : m.triangles) {
        for (auto v : t.vertex) u16(v);
        for (auto c : t.texCoord) u16(c);
    }
    for (const auto& f : m.frames) {
        for (float s : f.scale) f32(s);
        for (float t : f.translate) f32(t);
        text(f.name, 16);
        for (const auto& v : f.vertices) u8(v.position[0]), u8(v.position[1]), u8(v.position[2]), u8(v.normal);
    }
    return out;
}

// A header field's byte offset: 4 * its place after the ident (version is 1, skin width 2 ...).
inline void putMd2Field(std::vector<uint8_t>& file, int place, int32_t value) {
    for (int i = 0; i < 4; ++i) file[size_t(4 * place + i)] = uint8_t(uint32_t(value) >> (8 * i));
}

}  // namespace vexil::test
