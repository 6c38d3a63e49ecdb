// Writes small glTF 2 files by code for the loader tests: one node with one triangle mesh
// (positions, texture coordinates, indices; a texture by URI), then any number of animations
// that move child nodes by translation keys. The buffer goes to a separate .bin file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vexil::test {

struct GltfAnimation {
    std::vector<float> times;         // seconds
    std::vector<float> translations;  // x, y, z per time
};

struct GltfModel {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> uvs;        // u, v per vertex (none: no texture coordinates)
    std::vector<uint16_t> indices;
    std::string textureUri;  // empty: untextured
    std::string binUri = "model.bin";
    // Child nodes "Mover0", "Mover1", ... of the mesh node, animation n moving node n.
    std::vector<GltfAnimation> animations;
};

struct GltfFile {
    std::string json;
    std::vector<uint8_t> bin;
};

inline GltfFile writeGltf(const GltfModel& model) {
    GltfFile file;
    std::string views, accessors;
    int count = 0;
    auto add = [&](const void* data, size_t bytes, const std::string& type, int component, size_t elements) {
        const size_t offset = file.bin.size();
        file.bin.resize(offset + bytes);
        std::memcpy(file.bin.data() + offset, data, bytes);
        while (file.bin.size() % 4) file.bin.push_back(0);
        if (count) views += ",", accessors += ",";
        views +=
            "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" + std::to_string(bytes) + "}";
        accessors += "{\"bufferView\":" + std::to_string(count) + ",\"componentType\":" + std::to_string(component) +
                     ",\"count\":" + std::to_string(elements) + ",\"type\":\"" + type + "\"}";
        return count++;
    };
    const int position =
        add(model.positions.data(), model.positions.size() * 4, "VEC3", 5126, model.positions.size() / 3);
    std::string attributes = "\"POSITION\":" + std::to_string(position);
    if (!model.uvs.empty())
        attributes += ",\"TEXCOORD_0\":" +
                      std::to_string(add(model.uvs.data(), model.uvs.size() * 4, "VEC2", 5126, model.uvs.size() / 2));
    const int indices = add(model.indices.data(), model.indices.size() * 2, "SCALAR", 5123, model.indices.size());
    std::string children, nodes, animations;
    for (size_t n = 0; n < model.animations.size(); ++n) {
        const GltfAnimation& a = model.animations[n];
        const int times = add(a.times.data(), a.times.size() * 4, "SCALAR", 5126, a.times.size());
        const int values = add(a.translations.data(), a.translations.size() * 4, "VEC3", 5126, a.times.size());
        children += (n ? "," : "") + std::to_string(n + 1);
        nodes += ",{\"name\":\"Mover" + std::to_string(n) + "\"}";
        animations += std::string(n ? "," : "") + "{\"name\":\"Move" + std::to_string(n) +
                      "\",\"channels\":[{\"sampler\":0,\"target\":{\"node\":" + std::to_string(n + 1) +
                      ",\"path\":\"translation\"}}],\"samplers\":[{\"input\":" + std::to_string(times) +
                      ",\"output\":" + std::to_string(values) + ",\"interpolation\":\"LINEAR\"}]}";
    }
    std::string material = "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1,1]";
    if (!model.textureUri.empty()) material += ",\"baseColorTexture\":{\"index\":0}";
    material += "}}";
    file.json =
        "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"Body\","
        "\"mesh\":0" +
        (children.empty() ? "" : ",\"children\":[" + children + "]") + "}" + nodes +
        "],\"meshes\":[{\"primitives\":[{\"attributes\":{" + attributes + "},\"indices\":" + std::to_string(indices) +
        ",\"material\":0}]}],\"materials\":[" + material + "]";
    if (!model.textureUri.empty())
        file.json += ",\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"" + model.textureUri + "\"}]";
    if (!animations.empty()) file.json += ",\"animations\":[" + animations + "]";
    file.json += ",\"buffers\":[{\"uri\":\"" + model.binUri + "\",\"byteLength\":" + std::to_string(file.bin.size()) +
                 "}],\"bufferViews\":[" + views + "],\"accessors\":[" + accessors + "]}";
    return file;
}

}  // namespace vexil::test
