// The live-entity set: every entity the program can name, under a handle from the runtime's
// handle table (never 0, never reused while the process runs), so a freed entity's handle is
// always told apart.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/entity/Entity.h"
#include "host/HandleTable.h"

namespace vexil::engine3d {

class EntityRegistry {
public:
    // Enters the entity and all its descendants under new handles.
    void addTree(Entity& root);
    // Takes the entity and all its descendants out; their handles become 0.
    void removeTree(Entity& root);
    Entity* find(uint32_t handle) const { return live_.find(handle); }
    // The live entity, or the runtime error "Entity does not exist".
    Entity& get(uint32_t handle) const { return live_.get(handle, "Entity"); }
    size_t size() const { return live_.size(); }
    // The live entities without a parent.
    std::vector<Entity*> roots() const;

private:
    HandleTable<Entity> live_;
};

}  // namespace vexil::engine3d
