// An object with nothing of its own: positioned, parented and collided.
#pragma once

#include "engine3d/entity/Object.h"

namespace vexil::engine3d {

class Pivot final : public Object {
public:
    Pivot() = default;
    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new Pivot(*this)); }

private:
    Pivot(const Pivot&) = default;
};

}  // namespace vexil::engine3d
