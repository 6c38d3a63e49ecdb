/*
 * Gives the entities of a subtree their handles and takes them back, parents first, and finds the
 * roots by testing each live entity for a parent.
 */
#include "engine3d/entity/EntityRegistry.h"

namespace vexil::engine3d {

void EntityRegistry::addTree(Entity& root) {
    root.forEachPreOrder([this](Entity& entity) { entity.setHandle(live_.add(&entity)); });
}

void EntityRegistry::removeTree(Entity& root) {
    root.forEachPreOrder([this](Entity& entity) {
        // The handle is the key to the table entry, so it is zeroed only afterwards.
        live_.remove(entity.handle());
        entity.setHandle(0);
    });
}

std::vector<Entity*> EntityRegistry::roots() const {
    std::vector<Entity*> roots;
    live_.forEach([&roots](uint32_t, Entity& entity) {
        if (!entity.parent()) roots.push_back(&entity);
    });
    return roots;
}

}  // namespace vexil::engine3d
