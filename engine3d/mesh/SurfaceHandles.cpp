#include "engine3d/mesh/SurfaceHandles.h"

#include "engine3d/mesh/Surface.h"
#include "host/HandleTable.h"

namespace vexil::engine3d {
namespace {

// Never destroyed: surfaces of entities that outlive static destruction still find it.
HandleTable<Surface>& table() {
    static auto* handles = new HandleTable<Surface>;
    return *handles;
}

}  // namespace

uint32_t surfaceHandle(Surface& surface) {
    if (!surface.handle()) surface.setHandle(table().add(&surface));
    return surface.handle();
}

Surface& requireSurface(int32_t handle) { return table().get(uint32_t(handle), "Surface"); }

void forgetSurfaceHandle(uint32_t handle) { table().remove(handle); }

}  // namespace vexil::engine3d
