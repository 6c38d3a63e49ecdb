// Copying, freeing, showing, hiding, parenting, naming and finding entities.
#include "engine3d/commands/EntityCommands.h"

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "engine3d/commands/EntityArguments.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

// Gives 0 if the world returns no copy, since handleOf maps null to 0.
int32_t CopyEntity(int32_t entity, int32_t parent) {
    Entity& original = requireEntity(entity);
    World& world = requireWorld();
    Entity* parentEntity = parentArgument(parent);
    return handleOf(world.copy(original, parentEntity));
}

void FreeEntity(int32_t entity) {
    // The entity is checked before the world, so a bad handle is the error reported first. Hiding
    // and showing keep the same order.
    Entity& e = requireEntity(entity);
    requireWorld().free(e);
}

void HideEntity(int32_t entity) {
    Entity& e = requireEntity(entity);
    requireWorld().hide(e);
}

void ShowEntity(int32_t entity) {
    Entity& e = requireEntity(entity);
    requireWorld().show(e);
}

void EntityParent(int32_t entity, int32_t parent, int32_t global) {
    Entity& e = requireEntity(entity);
    // A parent of 0 becomes null, meaning no parent. A dead handle here raises "Entity does not
    // exist", not the parent message of parentArgument.
    Entity* p = optionalEntity(parent);
    // Keeps the hierarchy free of cycles: if A is the parent of B, putting A under B is refused,
    // as is putting A under itself.
    if (p && e.isSelfOrAncestorOf(p)) runtimeError("Illegal entity parent");
    requireWorld().setParent(e, p, global != 0);
}

int32_t GetParent(int32_t entity) { return handleOf(requireEntity(entity).parent()); }

int32_t CountChildren(int32_t entity) { return int32_t(requireEntity(entity).children().size()); }

int32_t GetChild(int32_t entity, int32_t index) {
    const auto& children = requireEntity(entity).children();
    // Indexes start at 1: with 2 children, 1 and 2 give elements 0 and 1. Anything else is an
    // error in debug runs and gives 0 elsewhere.
    if (index < 1 || size_t(index) > children.size()) {
        if (runtime::debugMode()) runtimeError("Illegal entity child index");
        return 0;
    }
    return handleOf(children[size_t(index) - 1]);
}

int32_t FindChild(int32_t entity, vxStr* name) {
    StringArgument text(name);
    return handleOf(requireEntity(entity).findChild(text.text()));
}

void NameEntity(int32_t entity, vxStr* name) {
    StringArgument text(name);
    requireEntity(entity).setName(text.str());
}

vxStr* EntityName(int32_t entity) { return strings::create(requireEntity(entity).name()); }

// Setting the distances also switches auto-fade on; no command in this table switches it off
// again.
void EntityAutoFade(int32_t entity, float nearDistance, float farDistance) {
    Model& model = requireModel(entity);
    model.autoFadeNear = nearDistance;
    model.autoFadeFar = farDistance;
    model.autoFade = true;
}

void EntityOrder(int32_t entity, int32_t order) { requireModel(entity).renderOrder = order; }

// The $ mark stands for a string, as an argument or, in front, as the result. EntityParent
// defaults global to 1, so leaving it out passes true to setParent.
const CommandLink kCommands[] = {
    command<&CopyEntity>("%CopyEntity%entity%parent=0"),
    command<&GetParent>("%GetParent%entity"),
    command<&EntityParent>("EntityParent%entity%parent%global=1"),
    command<&CountChildren>("%CountChildren%entity"),
    command<&GetChild>("%GetChild%entity%index"),
    command<&FindChild>("%FindChild%entity$name"),
    command<&EntityAutoFade>("EntityAutoFade%entity#near#far"),
    command<&EntityOrder>("EntityOrder%entity%order"),
    command<&HideEntity>("HideEntity%entity"),
    command<&ShowEntity>("ShowEntity%entity"),
    command<&FreeEntity>("FreeEntity%entity"),
    command<&NameEntity>("NameEntity%entity$name"),
    command<&EntityName>("$EntityName%entity"),
};

}  // namespace

std::span<const CommandLink> entityCommands() { return kCommands; }

}  // namespace vexil::engine3d
