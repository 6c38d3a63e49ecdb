// Irrlicht 1.8's OpenGL driver drawing the scene benchmark's mesh with the same states: a
// 256 x 256 mipmapped (trilinear) texture, a directional and a point light, specular, linear
// fog, back faces culled. Its own translation unit: Irrlicht's headers meet nothing else here.
#include "bench/IrrlichtPeer.h"

#include <irrlicht.h>

namespace vexil::bench {

void irrlichtLitTexturedFoggedMesh(benchmark::State& state, const std::vector<PeerVertex>& vertices,
                                   const std::vector<uint16_t>& indices) {
    using namespace irr;
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_OPENGL;
    parameters.WindowSize = core::dimension2d<u32>(640, 480);
    parameters.Bits = 32;
    parameters.ZBufferBits = 24;
    parameters.Vsync = false;
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device) {
        state.SkipWithError("Irrlicht made no OpenGL device (it needs an X server: run under xvfb-run)");
        return;
    }
    video::IVideoDriver* video = device->getVideoDriver();
    video::IImage* image = video->createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(256, 256));
    for (u32 y = 0; y < 256; ++y)
        for (u32 x = 0; x < 256; ++x)
            image->setPixel(x, y, video::SColor(((x / 32 + y / 32) & 1) ? 0xFFC08040 : 0xFF4080C0));
    video::ITexture* texture = video->addTexture("checker", image);
    image->drop();

    scene::SMeshBuffer buffer;
    for (const PeerVertex& v : vertices)
        buffer.Vertices.push_back(video::S3DVertex(v.x, v.y, v.z, v.nx, v.ny, v.nz, video::SColor(v.color), v.u, v.v));
    for (uint16_t index : indices) buffer.Indices.push_back(index);
    buffer.recalculateBoundingBox();
    buffer.setHardwareMappingHint(scene::EHM_STATIC);

    video::SMaterial material;
    material.setTexture(0, texture);
    material.Lighting = true;
    material.FogEnable = true;
    material.Shininess = 0.3f * 128;
    material.SpecularColor = video::SColor(255, 76, 76, 76);
    material.TextureLayer[0].TrilinearFilter = true;
    video->setFog(video::SColor(255, 51, 76, 102), video::EFT_FOG_LINEAR, 5, 30, 0, true, false);
    video->setAmbientLight(video::SColorf(0.5f, 0.5f, 0.5f));
    video::SLight sun;
    sun.Type = video::ELT_DIRECTIONAL;
    sun.Direction = core::vector3df(0.3f, -1, 0.5f).normalize();
    video->addDynamicLight(sun);
    video::SLight lamp;
    lamp.Type = video::ELT_POINT;
    lamp.Position = core::vector3df(0, 2, 10);
    lamp.Attenuation = core::vector3df(0, 1.0f / 20, 0);
    lamp.Radius = 1e9f;
    video->addDynamicLight(lamp);
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveLH(2, 1.5f, 1, 100);

    int64_t triangles = 0;
    for (auto _ : state) {
        video->beginScene(true, true, video::SColor(255, 51, 76, 102));
        video->setTransform(video::ETS_PROJECTION, projection);
        video->setTransform(video::ETS_VIEW, core::IdentityMatrix);
        video->setTransform(video::ETS_WORLD, core::IdentityMatrix);
        video->setMaterial(material);
        video->drawMeshBuffer(&buffer);
        video->endScene();
        triangles += int64_t(buffer.Indices.size() / 3);
    }
    state.counters["triangles_per_s"] = benchmark::Counter(double(triangles), benchmark::Counter::kIsRate);
    device->closeDevice();
    device->drop();
}

}  // namespace vexil::bench
