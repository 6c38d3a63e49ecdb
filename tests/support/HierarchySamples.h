// 3DS files whose hierarchies are far deeper or wider than any call stack could walk by
// recursion: a keyframer chain of dummy nodes, each the parent of the next, ending in a mesh,
// and a file of many objects side by side.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

namespace vexil::test {

// One triangle, its corners offset by x along the x axis.
inline ByteWriter threeDsTriangle(const std::string& name, float x) {
    ByteWriter mesh = chunk(0x4110, ByteWriter().u16(3).floats({x, 0, 0, x + 1, 0, 0, x, 1, 0})) +
                      chunk(0x4120, ByteWriter().u16(1).u16(0).u16(1).u16(2).u16(0));
    return chunk(0x4000, ByteWriter().text(name) + chunk(0x4100, mesh));
}

// `dummies` dummy nodes in a chain (node ids wrap at 0xFFFF, the "none" id skipped; a reused
// id names the newest node), then the object "Tip" as the last one's child.
inline std::vector<uint8_t> threeDsChain(int dummies) {
    auto idOf = [](int node) { return uint16_t(node % 0xFFFF); };
    ByteWriter nodes;
    for (int i = 0; i <= dummies; ++i) {
        const uint16_t parent = i == 0 ? uint16_t(0xFFFF) : idOf(i - 1);
        ByteWriter header = ByteWriter().text(i == dummies ? "Tip" : "$$$DUMMY").u16(0).u16(0).u16(parent);
        nodes.chunk(0xB002, chunk(0xB010, header) + chunk(0xB030, ByteWriter().u16(idOf(i))));
    }
    ByteWriter keyframer = chunk(0xB00A, ByteWriter().u16(5).text("chain").u16(0)) + nodes;
    return chunk(0x4D4D, chunk(0x3D3D, threeDsTriangle("Tip", 0)) + chunk(0xB000, keyframer)).data;
}

// `count` objects of one triangle each, "o0", "o1" ..., and a keyframer node for each with no
// parent: all children of the loaded root.
inline std::vector<uint8_t> threeDsObjects(int count) {
    ByteWriter objects, nodes;
    for (int i = 0; i < count; ++i) {
        const std::string name = "o" + std::to_string(i);
        objects.bytes(threeDsTriangle(name, float(i % 100)).data);
        nodes.chunk(0xB002, chunk(0xB010, ByteWriter().text(name).u16(0).u16(0).u16(0xFFFF)) +
                                chunk(0xB030, ByteWriter().u16(uint16_t(i % 0xFFFF))));
    }
    ByteWriter keyframer = chunk(0xB00A, ByteWriter().u16(5).text("objects").u16(0)) + nodes;
    return chunk(0x4D4D, chunk(0x3D3D, objects) + chunk(0xB000, keyframer)).data;
}

}  // namespace vexil::test
