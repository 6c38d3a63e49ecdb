// The command tables of the entity area, each linked in the group's order.
#pragma once

#include "engine3d/commands/CommandTable.h"

namespace vexil::engine3d {

// Copying, freeing, showing, parenting, naming; auto-fade and render order.
std::span<const CommandLink> entityCommands();
// Positions, angles, moves and turns; TForm and the angle helpers.
std::span<const CommandLink> transformCommands();
// PaintEntity .. EntityFX: the entity brush of a model.
std::span<const CommandLink> entityBrushCommands();
// CreatePivot.
std::span<const CommandLink> pivotCommands();

}  // namespace vexil::engine3d
