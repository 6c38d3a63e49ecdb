#include "engine3d/entity/EntityRegistry.h"

namespace vexil::engine3d {

void EntityRegistry::addTree(Entity& root) {
    root.forEachPreOrder([this](Entity& entity) {
        if (++last_ == 0) ++last_;
        entity.setHandle(last_);
        live_.emplace(last_, &entity);
    });
}

void EntityRegistry::removeTree(Entity& root) {
    root.forEachPreOrder([this](Entity& entity) {
        live_.erase(entity.handle());
        entity.setHandle(0);
    });
}

std::vector<Entity*> EntityRegistry::roots() const {
    std::vector<Entity*> roots;
    for (const auto& [handle, entity] : live_)
        if (!entity->parent()) roots.push_back(entity);
    return roots;
}

}  // namespace vexil::engine3d
