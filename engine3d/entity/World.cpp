/*
 * Manages the life and visibility of entities. An added tree is registered, parented and shown;
 * freeing undoes this, hiding it before its handles and memory go. Showing and hiding visit a
 * subtree and keep each entity's inWorld flag in step with its membership lists. Those lists are
 * filed by the object's current settings, so a setting that decides membership changes only while
 * the object is out of them.
 */
#include "engine3d/entity/World.h"

#include "engine3d/anim/Animator.h"
#include "engine3d/kinds/Light.h"

namespace vexil::engine3d {

World::~World() { clear(); }

Entity& World::add(std::unique_ptr<Entity> entity, Entity* parent) {
    Entity& added = *entity.release();
    live_.addTree(added);
    // Parenting comes before showing, because showing resets objects, and reset records the world
    // transform as the start of the next sweep.
    added.setParent(parent);
    show(added);
    return added;
}

Entity* World::copy(Entity& entity, Entity* parent) {
    std::unique_ptr<Entity> copy = entity.copyTree();
    if (!copy) return nullptr;
    // Done once the whole tree is copied but before any of it is live or shown.
    copyAnimators(entity, *copy);
    return &add(std::move(copy), parent);
}

void World::free(Entity& entity) {
    hide(entity);
    // The listener may sit anywhere in the subtree, and would dangle after the delete.
    if (currentListener && entity.isSelfOrAncestorOf(currentListener)) currentListener = nullptr;
    live_.removeTree(entity);
    delete &entity;
}

void World::clear() {
    // roots() returns a separate list, so freeing doesn't disturb the loop. Descendants go with
    // their root and aren't in the list, so nothing is freed twice.
    for (Entity* root : live_.roots()) free(*root);
}

void World::show(Entity& entity) {
    entity.forEachPreOrder([this](Entity& e) { showOne(e); });
}

void World::hide(Entity& entity) {
    entity.forEachPostOrder([this](Entity& e) {
        if (!e.inWorld()) return;
        hideOne(e);
        if (Object* object = e.getObject()) object->collisions.clear();
    });
}

const ShownList<Object>* World::objectsOfType(int type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : &found->second;
}

void World::setCollisionType(Object& object, int type) {
    const bool shown = object.inWorld();
    // Must come before the new type is stored: hideOne finds the list by the object's current type
    // and would otherwise leave it in the old one.
    if (shown) hideOne(object);
    object.collisionType = type;
    if (shown) showOne(object);
}

void World::setPickMode(Object& object, int mode, bool obscurer) {
    const bool shown = object.inWorld();
    if (shown) hideOne(object);
    object.pickMode = mode;
    object.obscurer = obscurer;
    // Without a reset, so a new pick mode keeps the object's collisions, velocity and sweep start.
    if (shown) showOne(object, false);
}

void World::showOne(Entity& e, bool resetObject) {
    // An entity already shown is left as it is, so showing it again neither moves it in the lists
    // nor resets it.
    if (e.inWorld()) return;
    e.setInWorld(true);
    if (Object* object = e.getObject()) {
        objects_.add(object);
        if (object->pickMode) pickables_.add(object);
        if (object->collisionType) byType_[object->collisionType].add(object);
        if (resetObject) object->reset();
    }
    if (Camera* camera = e.getCamera()) cameras_.add(camera);
    if (Light* light = e.getLight()) light->setShown(true);
    if (Model* model = e.getModel()) models_.add(model);
    if (Mirror* mirror = e.getMirror()) mirrors_.add(mirror);
    if (Listener* listener = e.getListener()) listeners_.add(listener);
}

void World::hideOne(Entity& e) {
    if (!e.inWorld()) return;
    e.setInWorld(false);
    if (Object* object = e.getObject()) {
        objects_.remove(object);
        pickables_.remove(object);
        if (auto found = byType_.find(object->collisionType); found != byType_.end()) {
            found->second.remove(object);
            // Empty lists are dropped so that objectsOfType() gives null for a type without shown
            // objects.
            if (!found->second.size()) byType_.erase(found);
        }
    }
    if (Camera* camera = e.getCamera()) cameras_.remove(camera);
    if (Light* light = e.getLight()) light->setShown(false);
    if (Model* model = e.getModel()) models_.remove(model);
    if (Mirror* mirror = e.getMirror()) mirrors_.remove(mirror);
    if (Listener* listener = e.getListener()) listeners_.remove(listener);
}

void World::setParent(Entity& entity, Entity* parent, bool global) {
    // The same parent changes nothing: the child keeps its place in the order and isn't reset.
    if (entity.parent() == parent) return;
    if (!global) {
        entity.setParent(parent);
        if (Object* object = entity.getObject()) object->reset();
        return;
    }
    // Read before the parent changes, since afterwards it would be computed under the new one. An
    // entity at world x = 5 given an unrotated, unscaled parent at x = 3 ends with local x = 2.
    Transform world = entity.worldTransform();
    entity.setParent(parent);
    entity.setWorldTransform(world);
}

}  // namespace vexil::engine3d
