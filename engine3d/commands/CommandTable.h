// The command group registers in one fixed order that interleaves its areas. Each area lists its
// commands in a table; the module links every table's entries in the group's order.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "host/Registrar.h"

namespace vexil::engine3d {

struct CommandLink {
    Signature signature;
    void (*link)(Registrar&, Signature);
};

template <auto Fn>
void linkCommand(Registrar& r, Signature signature) {
    r.function<Fn>(signature);
}

template <auto Fn>
constexpr CommandLink command(Signature signature) {
    return {signature, &linkCommand<Fn>};
}

// The texts of the whole group in registration order.
std::span<const std::string_view> groupOrder();

// Registers the tables' commands in the group's order; a command the order does not hold, or
// held by two tables, is a programming error (std::logic_error).
void linkInGroupOrder(Registrar& r, std::initializer_list<std::span<const CommandLink>> tables);

}  // namespace vexil::engine3d
