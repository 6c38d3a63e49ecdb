// A command as an entry of a table: its signature and the step that registers it. Command
// groups whose areas interleave in the registration order list each area in such a table and
// link the tables together in the group's order.
#pragma once

#include "host/Registrar.h"

namespace vexil {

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

}  // namespace vexil
