// The live-entity set: every entity the program can name, under a handle that is never 0 and
// never reused while the process runs, so a freed entity's handle is always told apart.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine3d/entity/Entity.h"

namespace vexil::engine3d {

class EntityRegistry {
public:
    // Enters the entity and all its descendants under new handles.
    void addTree(Entity& root);
    // Takes the entity and all its descendants out; their handles become 0.
    void removeTree(Entity& root);
    Entity* find(uint32_t handle) const {
        auto found = live_.find(handle);
        return found == live_.end() ? nullptr : found->second;
    }
    size_t size() const { return live_.size(); }
    // The live entities without a parent.
    std::vector<Entity*> roots() const;

private:
    std::unordered_map<uint32_t, Entity*> live_;
    uint32_t last_ = 0;
};

}  // namespace vexil::engine3d
