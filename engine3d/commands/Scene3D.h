// The command group's state: the live-entity set (for the whole run, so no handle is given
// twice) and the 3D world, which exists while a 3D display is open, with its collision table and
// the result of its last pick.
#pragma once

#include "engine3d/collide/CollisionTable.h"
#include "engine3d/collide/Pick.h"
#include "engine3d/entity/World.h"
#include "engine3d/loaders/LoaderMatrices.h"
#include "engine3d/render/RenderPass.h"

namespace vexil::engine3d {

struct Scene3D {
    EntityRegistry live;
    std::unique_ptr<World> world;
    CollisionTable collisions;
    PickRecord picked;
    Vector tformed;                          // the last TForm result
    Projected projected;                     // the last CameraProject result
    loaders::LoaderMatrices loaderMatrices;  // reset with every new world
    RenderPass renderPass;
};

Scene3D& scene3D();

// The world, or null without a 3D display.
inline World* currentWorld() { return scene3D().world.get(); }

// The module's create step: the world follows the display from then on (opening a 3D display
// makes a new world; closing any display destroys it with every entity in it).
void startScene3D();
// The module's destroy step: no world, no TForm result, no following the display.
void stopScene3D();

}  // namespace vexil::engine3d
