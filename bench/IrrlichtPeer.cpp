// Irrlicht 1.8's OpenGL driver drawing the scene benchmark's mesh with the same states: a
// 256 x 256 mipmapped (trilinear) texture, a directional and a point light, specular, linear
// fog, back faces culled; and the render benchmark's cube scene through its scene manager. Its
// own translation unit: Irrlicht's headers meet nothing else here.
#include "bench/IrrlichtPeer.h"

#include <irrlicht.h>

#include <cmath>

#include "bench/CubeScene.h"
#include "bench/IrrlichtWindow.h"

namespace vexil::bench {

// Texture, buffer, material, lights and fog are set up once, before the loop, so an iteration
// times one whole frame: clear, transforms, material, draw call and endScene.
void irrlichtLitTexturedFoggedMesh(benchmark::State& state, const std::vector<PeerVertex>& vertices,
                                   const std::vector<uint16_t>& indices) {
    using namespace irr;
    IrrlichtDevice* device = openIrrlichtWindow(state);
    // openIrrlichtWindow has already marked the state as skipped when it returns null, so leaving
    // is enough.
    if (!device) return;
    video::IVideoDriver* video = device->getVideoDriver();
    video::IImage* image = video->createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(256, 256));
    // Checks of 32 pixels, eight to a side: pixel (40, 10) gives 1 + 0, odd, and takes the first
    // colour; pixel (40, 40) gives 1 + 1, even, and takes the second.
    for (u32 y = 0; y < 256; ++y)
        for (u32 x = 0; x < 256; ++x)
            image->setPixel(x, y, video::SColor(((x / 32 + y / 32) & 1) ? 0xFFC08040 : 0xFF4080C0));
    video::ITexture* texture = video->addTexture("checker", image);
    // createImage hands over a reference that must be dropped; the texture from addTexture belongs
    // to the driver and must not be.
    image->drop();

    // A reference-counted object on the stack, so it is not dropped here. It is destroyed when the
    // function returns, after the device and its driver have been released.
    scene::SMeshBuffer buffer;
    for (const PeerVertex& v : vertices)
        buffer.Vertices.push_back(video::S3DVertex(v.x, v.y, v.z, v.nx, v.ny, v.nz, video::SColor(v.color), v.u, v.v));
    // The indices are 16 bits wide, so the mesh can address at most 65,536 vertices.
    for (uint16_t index : indices) buffer.Indices.push_back(index);
    buffer.recalculateBoundingBox();
    // The vertices never change, so the driver may keep them in a hardware buffer instead of
    // sending them at every draw.
    buffer.setHardwareMappingHint(scene::EHM_STATIC);

    video::SMaterial material;
    material.setTexture(0, texture);
    material.Lighting = true;
    material.FogEnable = true;
    // 38.4 on OpenGL's exponent scale, which ends at 128.
    material.Shininess = 0.3f * 128;
    material.SpecularColor = video::SColor(255, 76, 76, 76);
    material.TextureLayer[0].TrilinearFilter = true;
    // Fog and clear colour are the same, so distant triangles fade into the background. The fog is
    // linear from 5 to 30: at depth 17.5 a pixel is half fog.
    video->setFog(video::SColor(255, 51, 76, 102), video::EFT_FOG_LINEAR, 5, 30, 0, true, false);
    video->setAmbientLight(video::SColorf(0.5f, 0.5f, 0.5f));
    video::SLight sun;
    sun.Type = video::ELT_DIRECTIONAL;
    sun.Direction = core::vector3df(0.3f, -1, 0.5f).normalize();
    video->addDynamicLight(sun);
    video::SLight lamp;
    lamp.Type = video::ELT_POINT;
    lamp.Position = core::vector3df(0, 2, 10);
    // Only the linear term is set, so the light is scaled by 20 / distance: 1 at 20 units, 0.5 at
    // 40.
    lamp.Attenuation = core::vector3df(0, 1.0f / 20, 0);
    lamp.Radius = 1e9f;
    video->addDynamicLight(lamp);
    core::matrix4 projection;
    // The view volume is 2 wide and 1.5 high at depth 1, which is 90 degrees across at 4:3.
    projection.buildProjectionMatrixPerspectiveLH(2, 1.5f, 1, 100);

    int64_t triangles = 0;
    for (auto _ : state) {
        video->beginScene(true, true, video::SColor(255, 51, 76, 102));
        video->setTransform(video::ETS_PROJECTION, projection);
        // View and world are both the identity, so the vertices must already be in camera space,
        // with z pointing into the screen.
        video->setTransform(video::ETS_VIEW, core::IdentityMatrix);
        video->setTransform(video::ETS_WORLD, core::IdentityMatrix);
        video->setMaterial(material);
        video->drawMeshBuffer(&buffer);
        video->endScene();
        triangles += int64_t(buffer.Indices.size() / 3);
    }
    // The total over all iterations, which kIsRate divides by the measured time.
    state.counters["triangles_per_s"] = benchmark::Counter(double(triangles), benchmark::Counter::kIsRate);
    device->closeDevice();
    device->drop();
}

// The nodes are built once and belong to the scene manager, so none is dropped here; the same
// lambda draws the warm-up frame and the timed ones.
void irrlicht1000Cubes(benchmark::State& state, bool withHud) {
    using namespace irr;
    IrrlichtDevice* device = openIrrlichtWindow(state);
    if (!device) return;
    video::IVideoDriver* video = device->getVideoDriver();
    scene::ISceneManager* scenes = device->getSceneManager();
    for (const CubeCell& cell : cubeBlock()) {
        scene::IMeshSceneNode* cube = scenes->addCubeSceneNode(2, nullptr, -1, core::vector3df(cell.x, cell.y, cell.z));
        video::SMaterial& material = cube->getMaterial(0);
        material.Lighting = true;
        material.FogEnable = true;
        // Without this the vertex colours would stand in for the diffuse colour set below, and the
        // cubes would lose their own tints.
        material.ColorMaterial = video::ECM_NONE;
        material.DiffuseColor = material.AmbientColor = video::SColorf(cell.red, cell.green, cell.blue, 1).toSColor();
    }
    for (const LampCell& cell : lamps())
        scenes->addLightSceneNode(nullptr, core::vector3df(cell.x, cell.y, cell.z), video::SColorf(1, 1, 1, 1),
                                  cell.range);
    scene::ICameraSceneNode* camera =
        scenes->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
    // Irrlicht takes the vertical angle, here about 73.7 degrees; times the aspect ratio, 0.75 * 4
    // / 3 = 1, the tangent of 45 degrees to each side.
    camera->setFOV(2 * std::atan(0.75f));  // 90 degrees across, as a camera of zoom 1
    camera->setAspectRatio(640.0f / 480);
    camera->setNearValue(1);
    camera->setFarValue(1000);
    scenes->setAmbientLight(video::SColorf(0.5f, 0.5f, 0.5f));
    video->setFog(video::SColor(255, 51, 0, 0), video::EFT_FOG_LINEAR, 20, 80, 0, true, false);
    gui::IGUIFont* font = device->getGUIEnvironment()->getBuiltInFont();
    // Converted to wide characters once, so that the timed frames pay only for drawing the text.
    core::stringw hud(kHudLine);

    const auto frame = [&] {
        video->beginScene(true, true, video::SColor(255, 51, 0, 0));
        scenes->drawAll();
        // Drawn after the scene so that it lies on top of it, and before endScene, which presents
        // the frame.
        if (withHud) font->draw(hud, core::rect<s32>(8, 8, 632, 28), video::SColor(255, 255, 255, 255));
        video->endScene();
    };
    frame();  // untimed: the shaders compile at the first frame
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.SetLabel(withHud ? "then a HUD line" : "without 2D");
    device->closeDevice();
    device->drop();
}

}  // namespace vexil::bench
