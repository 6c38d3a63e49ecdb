/*
 * Turns the bytes of a level into what its models share: a vertex buffer and a brush per face
 * group, the textures and lightmaps those brushes use, and a mesh for collisions. Loading parses
 * the bytes, builds the level, constructs the scene from it and then fills the texture lists. Face
 * groups name textures and lightmaps by index, so both lists keep the file's order. Brushes are
 * made from those lists, so lighting is set again once they are filled. A later change of lighting
 * rebuilds the brushes and leaves buffers and collision surfaces alone.
 */
#include "engine3d/kinds/BspScene.h"

#include <algorithm>

#include "engine3d/loaders/BspLightmaps.h"

namespace vexil::engine3d {

namespace {

using graphics::texture::Brush;
using graphics::texture::Texture;

constexpr int32_t kVertexEmission = 0x8000, kSecondAmbient = 0x4000;
constexpr int kLightmapFlags = 57;  // colour, mipmapped, clamped both ways

std::unique_ptr<graphics::scene::VertexBuffer> groupBuffer(const BspFaceGroup& group) {
    auto buffer = std::make_unique<graphics::scene::VertexBuffer>(group.vertices.size());
    auto out = buffer->vertices();
    for (size_t i = 0; i < group.vertices.size(); ++i) {
        const BspDrawVertex& v = group.vertices[i];
        // Lightmap coordinates go in as the first set and texture coordinates as the second, which
        // pairs with the coords = 1 that loadLevelTexture sets.
        out[i] = {v.position.x, v.position.y,       v.position.z,       v.normal.x,    v.normal.y,   v.normal.z,
                  v.argb,       v.lightmapCoord[0], v.lightmapCoord[1], v.texCoord[0], v.texCoord[1]};
    }
    auto& indices = buffer->indices();
    indices.reserve(group.triangles.size() * 3);
    for (const auto& t : group.triangles) indices.insert(indices.end(), t.begin(), t.end());
    return buffer;
}

// Null when neither file loads; load stores that null too, so the textures after it keep their
// index.
std::shared_ptr<Texture> loadLevelTexture(graphics::texture::TextureLibrary& textures, const std::string& name) {
    auto texture = textures.load(name + ".tga", 1);
    if (!texture) texture = textures.load(name + ".jpg", 1);
    if (texture) texture->coords = 1;
    return texture;
}

std::shared_ptr<Texture> makeLightmap(graphics::texture::TextureLibrary& textures, const BspFile& file, size_t index,
                                      const std::array<uint8_t, 256>& gamma) {
    auto texture = textures.create(kBspLightmapSide, kBspLightmapSide, kLightmapFlags, 1);
    texture->blend = graphics::texture::kBlendAdd;
    graphics::texture::TextureFrame* frame = texture->frame(0);
    if (!frame) return texture;
    graphics::Canvas& canvas = frame->canvas();
    const std::vector<uint32_t> texels = lightmapTexels(file, index, gamma);
    canvas.syncForCpu();
    // Copies no more than both the canvas and the lightmap hold; rows in texels stay
    // kBspLightmapSide apart even when the canvas is narrower.
    const int width = std::min(canvas.width(), kBspLightmapSide), height = std::min(canvas.height(), kBspLightmapSide);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.writePixelFast(x, y, texels[size_t(y) * kBspLightmapSide + size_t(x)]);
    canvas.changed({0, 0, width, height});
    return texture;
}

}  // namespace

BspScene::BspScene(BspLevel level) : level_(std::move(level)) {
    groups_.reserve(level_.groups.size());
    for (const auto& group : level_.groups) groups_.push_back({groupBuffer(group), Brush()});
    makeCollisionBody();
    setLighting(true);
}

void BspScene::prepareTextures(graphics::scene::SceneDriver& driver) const {
    for (const auto& texture : textures_)
        if (texture) driver.prepareTexture(*texture);
    for (const auto& lightmap : lightmaps_)
        if (lightmap) driver.prepareTexture(*lightmap);
}

std::shared_ptr<BspScene> BspScene::load(std::span<const uint8_t> bytes, float gammaAdjust,
                                         graphics::texture::TextureLibrary& textures) {
    auto file = readBsp(bytes);
    if (!file) return nullptr;
    BspLevel level = buildBspLevel(*file);
    // Tested before any texture is looked up, so a rejected level loads none.
    if (!level.hasTree()) return nullptr;
    auto scene = std::make_shared<BspScene>(std::move(level));
    for (const auto& texture : file->textures) scene->textures_.push_back(loadLevelTexture(textures, texture.name));
    const auto gamma = lightmapGamma(gammaAdjust);
    for (size_t i = 0; i < file->lightmapCount(); ++i)
        scene->lightmaps_.push_back(makeLightmap(textures, *file, i, gamma));
    // The constructor made the brushes while both lists were empty; this second pass puts the
    // textures in.
    scene->setLighting(true);
    return scene;
}

void BspScene::setLighting(bool lightmaps) {
    lightmapsOn_ = lightmaps;
    for (size_t g = 0; g < groups_.size(); ++g) {
        const BspFaceGroup& face = level_.groups[g];
        // A negative index, or one past the end of the list, gives null instead of a read outside
        // it.
        auto texture =
            face.texture >= 0 && size_t(face.texture) < textures_.size() ? textures_[size_t(face.texture)] : nullptr;
        auto lightmap = face.lightmap >= 0 && size_t(face.lightmap) < lightmaps_.size()
                            ? lightmaps_[size_t(face.lightmap)]
                            : nullptr;
        Brush brush;
        if (lightmaps && face.lightmap >= 0) {
            brush.setFx(kSecondAmbient);
            brush.setTexture(0, lightmap, 0);
            brush.setTexture(1, texture, 0);
        } else {
            brush.setFx(kVertexEmission | kSecondAmbient);
            brush.setTexture(0, texture, 0);
        }
        groups_[g].brush = brush;
    }
    // A changed number shows that brushes derived from the old ones are stale; a scene from load
    // starts at 2, one step from the constructor and one from load.
    ++brushVersion_;
}

// Splits the mesh greedily, in triangle order, into surfaces whose vertices 16-bit indices can
// reach. A vertex used in several surfaces is copied into each, but only once per surface.
void BspScene::makeCollisionBody() {
    const BspCollisionMesh& mesh = level_.collision;
    constexpr size_t kMaxVertices = 65536;
    std::vector<uint32_t> local(mesh.vertices.size());
    std::vector<uint32_t> surfaceOf(mesh.vertices.size(), ~0u);  // the surface that holds the vertex
    Surface* surface = nullptr;
    uint32_t surfaceIndex = 0;
    for (const auto& t : mesh.triangles) {
        if (std::any_of(t.begin(), t.end(), [&](uint32_t v) { return v >= mesh.vertices.size(); })) continue;
        // Reserves room for three new vertices even if the triangle shares some: at 65533 it still
        // fits, giving 65536 and a highest index of 65535, while at 65534 a new surface starts.
        if (!surface || surface->vertexCount() + 3 > kMaxVertices) {
            surface = &collision_.createSurface(Brush());
            surfaceIndex = uint32_t(collision_.surfaceCount() - 1);
        }
        Triangle triangle;
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = t[size_t(c)];
            // local[v] holds only for the surface named in surfaceOf[v], so starting a new surface
            // outdates every earlier entry without clearing the arrays.
            if (surfaceOf[v] != surfaceIndex) {
                Vertex vertex;
                vertex.position = mesh.vertices[v];
                local[v] = uint32_t(surface->addVertex(vertex));
                surfaceOf[v] = surfaceIndex;
            }
            triangle.v[c] = uint16_t(local[v]);
        }
        surface->addTriangle(triangle);
    }
}

}  // namespace vexil::engine3d
