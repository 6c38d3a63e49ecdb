// Per-object collision settings, and what the last update recorded of each object's contacts.
#include "engine3d/commands/CollisionCommands.h"

#include "engine3d/commands/EntityArguments.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

// The world and the object are both resolved before any type changes. The type goes through
// world.setCollisionType, unlike the radius and box below, which are written straight into the
// object.
void EntityType(int32_t entity, int32_t type, int32_t recursive) {
    Object& object = requireObject(entity);
    World& world = requireWorld();
    if (!recursive) {
        world.setCollisionType(object, type);
        return;
    }
    object.forEachPreOrder([&](Entity& e) {
        // The walk can meet entities that are not objects; getObject() gives null for those and
        // they are passed over.
        if (Object* o = e.getObject()) world.setCollisionType(*o, type);
    });
}

int32_t GetEntityType(int32_t entity) { return requireObject(entity).collisionType; }

void EntityRadius(int32_t entity, float radius) { requireObject(entity).collisionRadius = radius; }

// The six numbers are a corner and a size, not two corners.
void EntityBox(int32_t entity, float x, float y, float z, float width, float height, float depth) {
    requireObject(entity).collisionBox = Box::fromCornerAndSize({x, y, z}, {width, height, depth});
}

void ResetEntity(int32_t entity) { requireObject(entity).reset(); }

// Gives the other entity of the first matching record in list order, or 0 if none matches. The
// type compared is the one the other object has now, so a type changed since the contact was
// recorded affects the answer.
int32_t EntityCollided(int32_t entity, int32_t type) {
    const Object& object = requireObject(entity);
    for (const Collision& collision : object.collisions) {
        // The other object may have been freed since the update.
        Entity* other = scene3D().live.find(collision.entity);
        Object* otherObject = other ? other->getObject() : nullptr;
        if (otherObject && otherObject->collisionType == type) return int32_t(collision.entity);
    }
    return 0;
}

int32_t CountCollisions(int32_t entity) { return int32_t(requireObject(entity).collisions.size()); }

// The record at index 1..count; outside that "Collision index out of range" in debug runs, and
// elsewhere an empty record.
const Collision& record(int32_t entity, int32_t index) {
    // Static because the function returns a reference; a local empty record would be gone before
    // the getters read it.
    static const Collision kNone;
    const auto& collisions = requireObject(entity).collisions;
    // With 3 records, indexes 1 to 3 reach elements 0 to 2, while 0 and 4 are refused. The first
    // test is needed for 0, which is not above any size and would wrap in the subtraction below.
    if (index < 1 || size_t(index) > collisions.size()) {
        if (runtime::debugMode()) runtimeError("Collision index out of range");
        return kNone;
    }
    return collisions[size_t(index) - 1];
}

float CollisionX(int32_t entity, int32_t index) { return record(entity, index).point.x; }
float CollisionY(int32_t entity, int32_t index) { return record(entity, index).point.y; }
float CollisionZ(int32_t entity, int32_t index) { return record(entity, index).point.z; }
float CollisionNX(int32_t entity, int32_t index) { return record(entity, index).normal.x; }
float CollisionNY(int32_t entity, int32_t index) { return record(entity, index).normal.y; }
float CollisionNZ(int32_t entity, int32_t index) { return record(entity, index).normal.z; }
float CollisionTime(int32_t entity, int32_t index) { return record(entity, index).time; }
// The handle is given as recorded, without the lookup EntityCollided makes, so it can name an
// entity freed since the update.
int32_t CollisionEntity(int32_t entity, int32_t index) { return int32_t(record(entity, index).entity); }
int32_t CollisionSurface(int32_t entity, int32_t index) { return int32_t(record(entity, index).surface); }
int32_t CollisionTriangle(int32_t entity, int32_t index) { return record(entity, index).triangle; }

// In a signature % marks an integer and # a float; a leading mark is the return type, and =0 gives
// a default. Each text must equal its entry in groupOrder(), or linkInGroupOrder throws.
const CommandLink kCommands[] = {
    command<&ResetEntity>("ResetEntity%entity"),
    command<&EntityType>("EntityType%entity%collision_type%recursive=0"),
    command<&GetEntityType>("%GetEntityType%entity"),
    command<&EntityRadius>("EntityRadius%entity#radius"),
    command<&EntityBox>("EntityBox%entity#x#y#z#width#height#depth"),
    command<&EntityCollided>("%EntityCollided%entity%type"),
    command<&CountCollisions>("%CountCollisions%entity"),
    command<&CollisionX>("#CollisionX%entity%collision_index"),
    command<&CollisionY>("#CollisionY%entity%collision_index"),
    command<&CollisionZ>("#CollisionZ%entity%collision_index"),
    command<&CollisionNX>("#CollisionNX%entity%collision_index"),
    command<&CollisionNY>("#CollisionNY%entity%collision_index"),
    command<&CollisionNZ>("#CollisionNZ%entity%collision_index"),
    command<&CollisionTime>("#CollisionTime%entity%collision_index"),
    command<&CollisionEntity>("%CollisionEntity%entity%collision_index"),
    command<&CollisionSurface>("%CollisionSurface%entity%collision_index"),
    command<&CollisionTriangle>("%CollisionTriangle%entity%collision_index"),
};

}  // namespace

std::span<const CommandLink> collisionCommands() { return kCommands; }

}  // namespace vexil::engine3d
