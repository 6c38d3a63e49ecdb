// Infinite planes.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/KindCommands.h"
#include "engine3d/kinds/Plane.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

int32_t CreatePlane(int32_t segments, int32_t parent) {
    // The range of 1 to kMaxSegments is checked only in debug runs; in other runs the number goes
    // to PlaneModel as given, so its constructor meets whatever the program passed.
    if ((segments < 1 || segments > PlaneModel::kMaxSegments) && runtime::debugMode())
        runtimeError("Illegal number of segments");
    return created(std::make_unique<PlaneModel>(segments), parent);
}

const CommandLink kCommands[] = {
    command<&CreatePlane>("%CreatePlane%segments=1%parent=0"),
};

}  // namespace

std::span<const CommandLink> planeCommands() { return kCommands; }

}  // namespace vexil::engine3d
