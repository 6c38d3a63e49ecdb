// Positions, angles, moves and turns of entities; carrying coordinates between entity spaces.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/EntityCommands.h"
#include "engine3d/entity/Motion.h"
#include "engine3d/entity/TForm.h"
#include "engine3d/geom/Angles.h"

namespace vexil::engine3d {
namespace {

// Turns command angles, which are in degrees, into a rotation. The overload below shares the name
// but takes an entity and a flag, so the argument list decides which one runs.
Quat rotationOf(float pitch, float yaw, float roll) {
    return Quat::fromAngles(radians(pitch), radians(yaw), radians(roll));
}

// Without global the position is relative to the parent: a child at x 2 under an unturned,
// unscaled parent at x 10 reads 2, and 12 with global set.
Vector positionOf(int32_t entity, int32_t global) {
    Entity& e = requireEntity(entity);
    return global ? e.worldPosition() : e.position();
}

Quat rotationOf(int32_t entity, int32_t global) {
    Entity& e = requireEntity(entity);
    return global ? e.worldRotation() : e.rotation();
}

float EntityX(int32_t entity, int32_t global) { return positionOf(entity, global).x; }
float EntityY(int32_t entity, int32_t global) { return positionOf(entity, global).y; }
float EntityZ(int32_t entity, int32_t global) { return positionOf(entity, global).z; }
// The angles are worked out from the stored rotation, not remembered from the call that set them,
// so a turn of 370 degrees may read back as 10.
float EntityPitch(int32_t entity, int32_t global) { return degrees(rotationOf(entity, global).pitch()); }
float EntityYaw(int32_t entity, int32_t global) { return degrees(rotationOf(entity, global).yaw()); }
float EntityRoll(int32_t entity, int32_t global) { return degrees(rotationOf(entity, global).roll()); }

// Rows 0 to 2 are the axes, any row above is the translation; other rows and columns read 0.
float GetMatElement(int32_t entity, int32_t row, int32_t column) {
    // The entity is looked up before the range test, so its handle is checked even when the row or
    // column would read 0.
    const Transform& t = requireEntity(entity).worldTransform();
    // Rows have no upper limit on purpose of the choice below: row 3 and row 7 both fall through
    // to the translation. Columns above 2 must stop here, or they would be read as z.
    if (row < 0 || column < 0 || column > 2) return 0;
    const Vector& v = row == 0 ? t.m.i : row == 1 ? t.m.j : row == 2 ? t.m.k : t.v;
    return column == 0 ? v.x : column == 1 ? v.y : v.z;
}

// The three TForm commands share one result in scene3D(), so each call overwrites the last one.
// Read it through TFormedX, TFormedY and TFormedZ before the next TForm command.
void TFormPoint(float x, float y, float z, int32_t source, int32_t dest) {
    scene3D().tformed = tformPoint({x, y, z}, optionalEntity(source), optionalEntity(dest));
}
void TFormVector(float x, float y, float z, int32_t source, int32_t dest) {
    scene3D().tformed = tformVector({x, y, z}, optionalEntity(source), optionalEntity(dest));
}
void TFormNormal(float x, float y, float z, int32_t source, int32_t dest) {
    scene3D().tformed = tformNormal({x, y, z}, optionalEntity(source), optionalEntity(dest));
}
// A new or closed display does not reset this result; only the module's start and stop do.
float TFormedX() { return scene3D().tformed.x; }
float TFormedY() { return scene3D().tformed.y; }
float TFormedZ() { return scene3D().tformed.z; }

// Works on the numbers alone, so it needs neither an entity nor a world.
float VectorYaw(float x, float y, float z) { return degrees(Vector(x, y, z).yaw()); }
float VectorPitch(float x, float y, float z) { return degrees(Vector(x, y, z).pitch()); }
float DeltaPitch(int32_t source, int32_t dest) {
    // C++ does not fix which argument is worked out first, so with two bad handles either one may
    // be reported.
    return degrees(deltaPitch(requireEntity(source), requireEntity(dest)));
}
float DeltaYaw(int32_t source, int32_t dest) { return degrees(deltaYaw(requireEntity(source), requireEntity(dest))); }

// Both positions are taken in world space, so entities under different parents can be compared.
float EntityDistance(int32_t source, int32_t dest) {
    return requireEntity(source).worldPosition().distance(requireEntity(dest).worldPosition());
}

// Unlike TurnEntity and TranslateEntity, this command has no global flag.
void MoveEntity(int32_t entity, float x, float y, float z) { moveEntity(requireEntity(entity), {x, y, z}); }

void TurnEntity(int32_t entity, float pitch, float yaw, float roll, int32_t global) {
    turnEntity(requireEntity(entity), rotationOf(pitch, yaw, roll), global != 0);
}

void TranslateEntity(int32_t entity, float x, float y, float z, int32_t global) {
    translateEntity(requireEntity(entity), {x, y, z}, global != 0);
}

// The flag chooses the space the numbers are given in. Under an unturned, unscaled parent at x 10,
// a global x of 12 puts the child where a local x of 2 would. ScaleEntity and RotateEntity choose
// in the same way, and the table's default of 0 means local.
void PositionEntity(int32_t entity, float x, float y, float z, int32_t global) {
    Entity& e = requireEntity(entity);
    if (global)
        e.setWorldPosition({x, y, z});
    else
        e.setPosition({x, y, z});
}

void ScaleEntity(int32_t entity, float x, float y, float z, int32_t global) {
    Entity& e = requireEntity(entity);
    if (global)
        e.setWorldScale({x, y, z});
    else
        e.setScale({x, y, z});
}

// The angles become the same rotation in both branches; only the space it is applied in differs.
void RotateEntity(int32_t entity, float pitch, float yaw, float roll, int32_t global) {
    Entity& e = requireEntity(entity);
    if (global)
        e.setWorldRotation(rotationOf(pitch, yaw, roll));
    else
        e.setRotation(rotationOf(pitch, yaw, roll));
}

// Only the target's world position at this moment is passed on, so the entity does not follow a
// target that moves later; call it again after each move. The roll is given in degrees.
void PointEntity(int32_t entity, int32_t target, float roll) {
    Entity& e = requireEntity(entity);
    pointEntity(e, requireEntity(target).worldPosition(), radians(roll));
}

// The axis number and the rate are handed on without a check here. The rate may be left out and is
// then 1, but the axis must be given.
void AlignToVector(int32_t entity, float x, float y, float z, int32_t axis, float rate) {
    alignToVector(requireEntity(entity), {x, y, z}, axis, rate);
}

// The global flag comes last with a default of 0, so a call without it works in the parent's
// space. Keep each text in step with its function's argument order, as the values are matched by
// position.
const CommandLink kCommands[] = {
    command<&EntityX>("#EntityX%entity%global=0"),
    command<&EntityY>("#EntityY%entity%global=0"),
    command<&EntityZ>("#EntityZ%entity%global=0"),
    command<&EntityPitch>("#EntityPitch%entity%global=0"),
    command<&EntityYaw>("#EntityYaw%entity%global=0"),
    command<&EntityRoll>("#EntityRoll%entity%global=0"),
    command<&GetMatElement>("#GetMatElement%entity%row%column"),
    command<&TFormPoint>("TFormPoint#x#y#z%source_entity%dest_entity"),
    command<&TFormVector>("TFormVector#x#y#z%source_entity%dest_entity"),
    command<&TFormNormal>("TFormNormal#x#y#z%source_entity%dest_entity"),
    command<&TFormedX>("#TFormedX"),
    command<&TFormedY>("#TFormedY"),
    command<&TFormedZ>("#TFormedZ"),
    command<&VectorYaw>("#VectorYaw#x#y#z"),
    command<&VectorPitch>("#VectorPitch#x#y#z"),
    command<&DeltaPitch>("#DeltaPitch%src_entity%dest_entity"),
    command<&DeltaYaw>("#DeltaYaw%src_entity%dest_entity"),
    command<&EntityDistance>("#EntityDistance%source_entity%destination_entity"),
    command<&MoveEntity>("MoveEntity%entity#x#y#z"),
    command<&TurnEntity>("TurnEntity%entity#pitch#yaw#roll%global=0"),
    command<&TranslateEntity>("TranslateEntity%entity#x#y#z%global=0"),
    command<&PositionEntity>("PositionEntity%entity#x#y#z%global=0"),
    command<&ScaleEntity>("ScaleEntity%entity#x_scale#y_scale#z_scale%global=0"),
    command<&RotateEntity>("RotateEntity%entity#pitch#yaw#roll%global=0"),
    command<&PointEntity>("PointEntity%entity%target#roll=0"),
    command<&AlignToVector>("AlignToVector%entity#vector_x#vector_y#vector_z%axis#rate=1"),
};

}  // namespace

// The span only points at the table, which lives as long as the program, so it can be kept after
// the call.
std::span<const CommandLink> transformCommands() { return kCommands; }

}  // namespace vexil::engine3d
