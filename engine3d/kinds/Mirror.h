// A mirror: every camera also renders the world reflected across the mirror's local x-z plane.
#pragma once

#include "engine3d/entity/Object.h"

namespace vexil::engine3d {

class Mirror final : public Object {
public:
    Mirror() = default;
    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new Mirror(*this)); }
    Mirror* getMirror() override { return this; }

private:
    Mirror(const Mirror&) = default;
};

}  // namespace vexil::engine3d
