// The program's handles of surfaces: one process-wide table, so a handle is never given twice.
// A surface gets its handle the first time it is handed to the program and gives it up when
// its body destroys it.
#pragma once

#include <cstdint>

namespace vexil::engine3d {

class Surface;

uint32_t surfaceHandle(Surface& surface);
// The live surface, or "Surface does not exist".
Surface& requireSurface(int32_t handle);
void forgetSurfaceHandle(uint32_t handle);

}  // namespace vexil::engine3d
