// The command group registers in one fixed order that interleaves its areas. Each area lists its
// commands in a table (host/CommandLink.h); the module links every table's entries in the group's
// order.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "host/CommandLink.h"

namespace vexil::engine3d {

// The texts of the whole group in registration order.
std::span<const std::string_view> groupOrder();

// Registers the tables' commands in the group's order; a command the order does not hold, or
// held by two tables, is a programming error (std::logic_error).
void linkInGroupOrder(Registrar& r, std::initializer_list<std::span<const CommandLink>> tables);

}  // namespace vexil::engine3d
