// The listener: the 3D sound is heard from where it stands, facing its z axis with its y axis up.
// It tells the audio driver so when made and after every render, and puts the hearing back at
// the origin when freed. Without an audio driver it does nothing.
#pragma once

#include "engine3d/entity/Object.h"

namespace vexil::engine3d {

class Listener final : public Object {
public:
    Listener() = default;
    ~Listener() override;

    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new Listener(*this)); }
    Listener* getListener() override { return this; }

    // Hands the driver its world position, velocity, and unit z and y axes.
    void update();

private:
    Listener(const Listener&) = default;
};

}  // namespace vexil::engine3d
