// Cameras: creation, viewport, clearing, projection, zoom, range and fog; projecting a point onto
// a camera's viewport and whether an entity is in a camera's view.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/RenderCommands.h"
#include "engine3d/kinds/Camera.h"
#include "graphics/GraphicsState.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

// A new camera starts with the viewport of buffer 0, so a world and that buffer must exist before
// the call. The rectangle is handed over as left, top, width and height, not as its edges.
int32_t CreateCamera(int32_t parent) {
    requireWorld();
    const graphics::Rect viewport = graphics::requireBuffer(0).viewport();
    return created(std::make_unique<Camera>(viewport.left, viewport.top, viewport.width(), viewport.height()), parent);
}

void CameraZoom(int32_t camera, float zoom) { requireCamera(camera).setZoom(zoom); }
void CameraRange(int32_t camera, float nearZ, float farZ) { requireCamera(camera).setRange(nearZ, farZ); }

// A colour of 0..255 components as 0..1.
void storeColor(float (&to)[3], float red, float green, float blue) {
    // Nothing is clamped: 255 gives 1, and 510 would give 2. The clear and fog colours both pass
    // through here, so they share one scale.
    to[0] = red / 255;
    to[1] = green / 255;
    to[2] = blue / 255;
}

void CameraClsColor(int32_t camera, float red, float green, float blue) {
    storeColor(requireCamera(camera).clearColor, red, green, blue);
}

// Colour and depth clearing are separate switches, and any nonzero argument turns one on.
void CameraClsMode(int32_t camera, int32_t color, int32_t zbuffer) {
    Camera& c = requireCamera(camera);
    c.clearColorOn = color != 0;
    c.clearDepthOn = zbuffer != 0;
}

void CameraProjMode(int32_t camera, int32_t mode) { requireCamera(camera).projection = mode; }

void CameraViewport(int32_t camera, int32_t x, int32_t y, int32_t width, int32_t height) {
    requireCamera(camera).setViewport(x, y, width, height);
}

void CameraFogColor(int32_t camera, float red, float green, float blue) {
    storeColor(requireCamera(camera).fogColor, red, green, blue);
}

// Sets the distances alone; the fog mode and colour have their own commands and are left as they
// are.
void CameraFogRange(int32_t camera, float nearZ, float farZ) {
    Camera& c = requireCamera(camera);
    c.fogNear = nearZ;
    c.fogFar = farZ;
}

void CameraFogMode(int32_t camera, int32_t mode) { requireCamera(camera).fogMode = mode; }

// The result goes into one place in the 3D scene state, shared by all cameras. ProjectedX,
// ProjectedY and ProjectedZ read it from there, so a script should read them before it projects
// another point.
void CameraProject(int32_t camera, float x, float y, float z) {
    project(requireCamera(camera), {x, y, z}, scene3D().projected);
}

float ProjectedX() { return scene3D().projected.x; }
float ProjectedY() { return scene3D().projected.y; }
float ProjectedZ() { return scene3D().projected.z; }

int32_t EntityInView(int32_t entity, int32_t camera) {
    // The entity is looked up before the camera, so when both handles are bad the entity's is the
    // one reported.
    Entity& e = requireEntity(entity);
    return inView(requireCamera(camera), e) ? 1 : 0;
}

// Names and signs here are what scripts see. The three Projected queries take no arguments and
// start with # because they return floats, while CreateCamera's parent defaults to 0.
const CommandLink kCommands[] = {
    command<&CreateCamera>("%CreateCamera%parent=0"),
    command<&CameraZoom>("CameraZoom%camera#zoom"),
    command<&CameraRange>("CameraRange%camera#near#far"),
    command<&CameraClsColor>("CameraClsColor%camera#red#green#blue"),
    command<&CameraClsMode>("CameraClsMode%camera%cls_color%cls_zbuffer"),
    command<&CameraProjMode>("CameraProjMode%camera%mode"),
    command<&CameraViewport>("CameraViewport%camera%x%y%width%height"),
    command<&CameraFogColor>("CameraFogColor%camera#red#green#blue"),
    command<&CameraFogRange>("CameraFogRange%camera#near#far"),
    command<&CameraFogMode>("CameraFogMode%camera%mode"),
    command<&CameraProject>("CameraProject%camera#x#y#z"),
    command<&ProjectedX>("#ProjectedX"),
    command<&ProjectedY>("#ProjectedY"),
    command<&ProjectedZ>("#ProjectedZ"),
    command<&EntityInView>("%EntityInView%entity%camera"),
};

}  // namespace

// The span points into a static array, so it stays valid after the call.
std::span<const CommandLink> cameraCommands() { return kCommands; }

}  // namespace vexil::engine3d
