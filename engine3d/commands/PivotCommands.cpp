// Pivots: entities with nothing of their own, to group, position and collide.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/EntityCommands.h"
#include "engine3d/kinds/Pivot.h"

namespace vexil::engine3d {
namespace {

int32_t CreatePivot(int32_t parent) { return created(std::make_unique<Pivot>(), parent); }

const CommandLink kCommands[] = {
    command<&CreatePivot>("%CreatePivot%parent=0"),
};

}  // namespace

std::span<const CommandLink> pivotCommands() { return kCommands; }

}  // namespace vexil::engine3d
