// The command group's state: the live-entity set (for the whole run, so no handle is given
// twice) and the 3D world, which exists while a 3D display is open.
#pragma once

#include "engine3d/entity/World.h"

namespace vexil::engine3d {

struct Scene3D {
    EntityRegistry live;
    std::unique_ptr<World> world;
    Vector tformed;  // the last TForm result
};

Scene3D& scene3D();

// The world, or null without a 3D display.
World* currentWorld();
// What the display calls: opening a 3D display makes a new world, closing any display (or
// opening a 2D one) destroys it with every entity in it.
void createWorld();
void destroyWorld();
// The module's create and destroy steps: no world, no TForm result.
void resetScene3D();

}  // namespace vexil::engine3d
