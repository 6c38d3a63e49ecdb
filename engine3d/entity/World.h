// The 3D world from Graphics3D until the display closes: it owns the live entities and the
// membership lists that showing and hiding maintain (every object in the order shown, and the
// cameras, models, mirrors and listeners among them, the pickable objects, and the objects of
// each collision type).
#pragma once

#include <map>
#include <memory>

#include "engine3d/entity/EntityRegistry.h"
#include "engine3d/entity/Model.h"
#include "engine3d/entity/ShownList.h"

namespace vexil::engine3d {

class World {
public:
    // Handles come from `live`, which outlives worlds so that no handle is given twice.
    explicit World(EntityRegistry& live) : live_(live) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    EntityRegistry& live() { return live_; }

    // The creation protocol: registers the entity and its descendants, parents it and shows
    // the subtree. The parent must be live or null.
    Entity& add(std::unique_ptr<Entity> entity, Entity* parent);
    // Deep copy of `entity` added under `parent`; null when the kind can't be copied.
    Entity* copy(Entity& entity, Entity* parent);
    // Hides the subtree, takes it out of the live set and destroys it.
    void free(Entity& entity);
    // Frees every live entity.
    void clear();

    // Shows the subtree, parents first (an Object newly shown is reset); hides it, children first
    // (a hidden Object forgets its collisions).
    void show(Entity& entity);
    void hide(Entity& entity);
    // With `global`, the world transform stays; else the local values stay and an Object is
    // reset. The parent must not be the entity or one of its descendants.
    void setParent(Entity& entity, Entity* parent, bool global);

    const ShownList<Object>& objects() const { return objects_; }
    const ShownList<Camera>& cameras() const { return cameras_; }
    const ShownList<Model>& models() const { return models_; }
    const ShownList<Mirror>& mirrors() const { return mirrors_; }
    const ShownList<Listener>& listeners() const { return listeners_; }
    const ShownList<Object>& pickables() const { return pickables_; }
    // The objects of a collision type other than 0, or null when there are none.
    const ShownList<Object>* objectsOfType(int type) const;

    // Set the collision type, or the pick mode and obscurer flag. An object in the world leaves
    // the lists and joins them again at their ends; a new collision type also resets it.
    void setCollisionType(Object& object, int type);
    void setPickMode(Object& object, int mode, bool obscurer);

    // The listener the 3D sound follows; cleared when it is freed.
    Entity* currentListener = nullptr;

private:
    void showOne(Entity& entity, bool resetObject = true);
    void hideOne(Entity& entity);

    EntityRegistry& live_;
    ShownList<Object> objects_;
    ShownList<Camera> cameras_;
    ShownList<Model> models_;
    ShownList<Mirror> mirrors_;
    ShownList<Listener> listeners_;
    ShownList<Object> pickables_;
    std::map<int, ShownList<Object>> byType_;
};

}  // namespace vexil::engine3d
