// Small model files that hold every part the 3DS and X readers read, for tests and fuzz seeds.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

namespace vexil::test {

// A material "Red" (byte colour, texture map), an object "Box" with a triangle, an unknown chunk,
// a material group, a smoothing group, four texture coordinate pairs and a mesh matrix; a
// keyframer with its header and a node with a rotation track whose second key has spline
// floats; then an id-0 chunk and a second object that the walk never reaches.
inline ByteWriter threeDsSample() {
    ByteWriter material = chunk(0xAFFF, chunk(0xA000, ByteWriter().text("Red")) +
                                            chunk(0xA020, chunk(0x0011, ByteWriter().u8(255).u8(0).u8(51))) +
                                            chunk(0xA200, chunk(0xA300, ByteWriter().text("red.png"))));
    ByteWriter faces =
        chunk(0x4120, ByteWriter().u16(1).u16(0).u16(1).u16(2).u16(7) +
                          chunk(0x4130, ByteWriter().text("Red").u16(1).u16(0)) + chunk(0x4150, ByteWriter().u32(5)));
    ByteWriter mesh = chunk(0x4110, ByteWriter().u16(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                      chunk(0x9999, ByteWriter().u32(123)) + faces +
                      chunk(0x4140, ByteWriter().u16(4).floats({0, 0.25f, 1, 0, 0, 1, 9, 9})) +
                      chunk(0x4160, ByteWriter().floats({1, 0, 0, 0, 0, 1, 0, 1, 0, 5, 6, 7}));
    ByteWriter object = chunk(0x4000, ByteWriter().text("Box") + chunk(0x4100, mesh));
    // Rotation key with tension and ease-from floats before its value.
    ByteWriter rotation = ByteWriter().u16(0).u32(0).u32(0).u16(2).u16(0);
    rotation.u32(0).u16(0).floats({0.5f, 1, 0, 0});
    rotation.u32(10).u16(0x11).floats({99, 98}).floats({1.5f, 0, 1, 0});
    ByteWriter node = chunk(0xB010, ByteWriter().text("Box").u16(0).u16(0).u16(0xFFFF)) +
                      chunk(0xB011, ByteWriter().text("first")) + chunk(0xB013, ByteWriter().floats({1, 2, 3})) +
                      chunk(0xB030, ByteWriter().u16(4)) + chunk(0xB021, rotation);
    ByteWriter keyframer = chunk(0xB00A, ByteWriter().u16(5).text("scene").u16(60)) + chunk(0xB002, node);
    // An id-0 chunk ends the walk: the object after it is not read.
    return chunk(0x4D4D,
                 chunk(0x3D3D, material + object + ByteWriter().u16(0).u32(6) + object) + chunk(0xB000, keyframer));
}

// A text X file with a template, comments, unknown objects, a material shared by reference,
// a top-level mesh, a frame with a matrix and a mesh of every child kind, and an animation set.
inline std::vector<uint8_t> xTextSample() {
    const std::string text = R"(xof 0302txt 0032
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices]; [...] }
// Comments of both kinds, unknown objects with objects inside, a shared material by reference.
# a comment
Header { 1; 0; 1; }
Material Shiny { 0.5;0.25;1.0;0.75;; 8.0; 1;1;1;; 0;0;0;; TextureFilename { "tex\\shiny.png"; } }
Mesh Loose { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
Frame Body {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }
  Unknown { 12; Mesh { 1; 0;0;0;; 0;; } }
  Mesh Quad <00000000-0000-0000-0000-000000000000> {
    4; -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1.5e1;0;;
    2; 4;0,1,2,3;, 2;3,0;;
    MeshNormals { 4; 0;0;-1;, 0;0;-1;, 0;0;-1;, 0;0;-1;; 1; 4;0,0,0,0;; }
    MeshTextureCoords { 3; 0;0;, 1;0;, 1;1;; }
    MeshVertexColors { 1; 2;1;0;0;1;; }
    MeshMaterialList { 2; 3; 1,0,1;; { Shiny } Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }
    SkinWeights { "Arm"; 2; 0, 3; 0.25, 0.75; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }
  }
  Frame Arm { }
}
AnimTicksPerSecond { 24; }
AnimationSet Walk {
  Animation { { Arm } AnimationKey { 0; 2; 0;4;1,0,0,0;;, 10;4;0,1,0,0;;; } { Body } AnimationKey { 2; 1; 5;3;1,2,3;;; } }
}
)";
    return {text.begin(), text.end()};
}

// One frame with a triangle and a textured material, in binary with 32 or 64-bit floats.
inline std::vector<uint8_t> xBinarySample(bool doubles) {
    ByteWriter w;
    w.raw(doubles ? "xof 0303bin 0064" : "xof 0303bin 0032");
    w.u16(31).u16(1).u32(4).raw("Mesh").u16(10).u16(5).bytes(std::vector<uint8_t>(16)).u16(11);  // a template
    w.u16(1).u32(5).raw("Frame").u16(1).u32(1).raw("F").u16(10);
    w.u16(1).u32(4).raw("Mesh").u16(10).u16(6).u32(1).u32(3);
    w.u16(7).u32(9);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.5f, 0.f}) doubles ? w.f64(v) : w.f32(v);
    w.u16(6).u32(5).u32(1).u32(3).u32(0).u32(1).u32(2);
    w.u16(1).u32(16).raw("MeshMaterialList");
    w.u16(10).u16(6).u32(3).u32(1).u32(1).u32(0);
    w.u16(1).u32(8).raw("Material").u16(10).u16(7).u32(11);
    for (int i = 0; i < 11; ++i) doubles ? w.f64(1) : w.f32(1);
    w.u16(1).u32(15).raw("TextureFilename").u16(10).u16(2).u32(5).raw("a.png").u16(20).u16(11);
    w.u16(11).u16(11).u16(11).u16(11);
    return w.data;
}

}  // namespace vexil::test
