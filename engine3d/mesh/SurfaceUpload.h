// Filling a surface's hardware buffer before it is drawn: nothing when nothing changed, the
// dirty tail when the lists still fit, else a new buffer grown by half the old capacity.
#pragma once

#include <cstdint>

#include "engine3d/mesh/Surface.h"

namespace vexil::engine3d {

// The scene driver's ARGB colour of a vertex: each channel 0 unless above 0, 255 from 1 up,
// else times 255 truncated; alpha 255.
uint32_t packedColor(const Vertex& vertex);

// The surface's buffer, up to date, holding at least its vertices and triangles.
graphics::scene::VertexBuffer& uploadSurface(Surface& surface);

}  // namespace vexil::engine3d
