/*
 * Checks the 16-byte header, inflates the body if it is compressed, has it parsed into data
 * objects and builds an XFile from them. XBuilder goes over the objects twice: first to index the
 * named materials, then to build meshes, frames and animation sets. Numbers reads the values of
 * one object in order and throws Malformed when one is missing or out of range, which readX turns
 * into a failed result. The builder keeps pointers into the parsed objects, so they must outlive
 * it; the XFile it gives back holds its own data.
 */
#include "engine3d/loaders/XReader.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine3d/loaders/XDataObjects.h"
#include "engine3d/loaders/XInflate.h"

namespace vexil::engine3d {
namespace {

using Objects = std::vector<std::unique_ptr<XDataObject>>;

// Passed to the parser as the templates to read. A branch for a further template in XBuilder needs
// its name here as well.
const std::unordered_set<std::string> usedTemplates = {
    "Frame",
    "FrameTransformMatrix",
    "Mesh",
    "MeshNormals",
    "MeshTextureCoords",
    "MeshVertexColors",
    "MeshMaterialList",
    "Material",
    "TextureFilename",
    "SkinWeights",
    "AnimationSet",
    "Animation",
    "AnimationKey",
};

// Failure of the file, with its reason.
struct Malformed {
    // Thrown from any depth of the building and caught in readX, so it does not reach callers.
    std::string reason;
};

// Names an object in error messages: "Mesh body" for a Mesh called body, just "Mesh" for one
// without a name.
std::string describe(const XDataObject& object) {
    return object.name.empty() ? object.templateName : object.templateName + " " + object.name;
}

// The numbers of one object, read in order, each read checked against what is there.
class Numbers {
public:
    explicit Numbers(const XDataObject& object) : object_(object) {}

    size_t remaining() const { return object_.numbers.size() - pos_; }

    float real() {
        if (pos_ >= object_.numbers.size()) throw Malformed{describe(object_) + " holds too few values"};
        return static_cast<float>(object_.numbers[pos_++]);
    }

    // A count or index: a whole number from 0 to 2^32 - 1.
    uint32_t whole() {
        float unused = 0;
        (void)unused;
        if (pos_ >= object_.numbers.size()) throw Malformed{describe(object_) + " holds too few values"};
        double value = object_.numbers[pos_++];
        // Written as a negated range test so that not-a-number fails as well. The upper bound
        // keeps the cast below defined; -1 and 2.5 are both refused.
        if (!(value >= 0 && value <= 4294967295.0 && value == std::floor(value)))
            throw Malformed{describe(object_) + " holds " + std::to_string(value) + " where a count or index belongs"};
        return static_cast<uint32_t>(value);
    }

    // A count of entries of `size` values each, which the rest of the object must hold.
    uint32_t count(size_t size, const char* what) {
        uint32_t n = whole();
        // Dividing avoids the overflow that n * size could have. With 10 values left after the
        // count and 3 per entry, 3 entries pass and 4 fail. Callers rely on this check when they
        // reserve memory for n entries.
        if (n > remaining() / size)
            throw Malformed{describe(object_) + " declares " + std::to_string(n) + " " + what + " but holds " +
                            std::to_string(remaining() / size)};
        return n;
    }

    // A limit of 0 refuses every index, so a list that refers into an empty one fails.
    uint32_t index(uint32_t limit, const char* what) {
        uint32_t i = whole();
        if (i >= limit)
            throw Malformed{describe(object_) + " names " + what + " " + std::to_string(i) + " of " +
                            std::to_string(limit)};
        return i;
    }

    Vector vector() {
        // Declarators are evaluated from left to right, so the values are read in file order.
        // Arguments of an ordinary function call would have no such guarantee.
        float x = real(), y = real(), z = real();
        return {x, y, z};
    }

private:
    const XDataObject& object_;
    // The next value to read; it does not pass the end of numbers, which keeps the subtraction in
    // remaining() from wrapping.
    size_t pos_ = 0;
};

class XBuilder {
public:
    explicit XBuilder(const Objects& objects) {
        // A separate pass over the whole file, so that a material list can refer to a material
        // that is defined after it.
        for (const auto& object : objects) collectMaterials(*object);
        for (const auto& object : objects) {
            if (object->templateName == "Mesh") {
                file_.root.meshes.push_back(mesh(*object));
            } else if (object->templateName == "Frame") {
                file_.root.children.push_back(frame(*object));
            } else if (object->templateName == "AnimationSet") {
                file_.animationSets.push_back(animationSet(*object));
            }
        }
    }

    // Moves the result out, so it is called once, at the end.
    XFile take() { return std::move(file_); }

private:
    void collectMaterials(const XDataObject& object) {
        // The first material of a name wins. Materials nested in meshes are indexed too, so
        // another mesh may refer to them.
        if (object.templateName == "Material" && !object.name.empty()) materials_.try_emplace(object.name, &object);
        for (const auto& child : object.children) collectMaterials(*child);
    }

    XFrame frame(const XDataObject& object) {
        XFrame out;
        out.name = object.name;
        for (const auto& child : object.children) {
            // A further matrix in the same frame replaces the one before. An object with fewer
            // than 16 values fails, and values beyond them are not read.
            if (child->templateName == "FrameTransformMatrix") {
                Numbers values(*child);
                std::array<float, 16> matrix;
                for (float& value : matrix) value = values.real();
                out.matrix = matrix;
            } else if (child->templateName == "Mesh") {
                out.meshes.push_back(mesh(*child));
            } else if (child->templateName == "Frame") {
                out.children.push_back(frame(*child));
            }
        }
        return out;
    }

    XMesh mesh(const XDataObject& object) {
        XMesh out;
        out.name = object.name;
        Numbers values(object);
        const uint32_t vertexCount = values.count(3, "vertices");
        out.vertices.reserve(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) out.vertices.push_back(values.vector());
        // Each face takes at least one value, its own size, so the count is checked against one
        // value per face.
        const uint32_t faceCount = values.count(1, "faces");
        out.faceStarts.reserve(size_t(faceCount) + 1);
        out.faceStarts.push_back(0);
        for (uint32_t f = 0; f < faceCount; ++f) {
            const uint32_t size = values.count(1, "face indices");
            for (uint32_t k = 0; k < size; ++k) out.faceIndices.push_back(values.index(vertexCount, "vertex"));
            // Closes face f and opens the next: a triangle followed by a quad gives faceStarts 0,
            // 3, 7. A face of size 0 repeats the previous start.
            out.faceStarts.push_back(static_cast<uint32_t>(out.faceIndices.size()));
        }
        for (const auto& child : object.children) {
            const std::string& kind = child->templateName;
            // Each child has its own values and is read from its own start, independent of the
            // position in the mesh.
            Numbers part(*child);
            if (kind == "MeshNormals") {
                // The number of normals is not compared with the vertex count here; the loader
                // uses them only if the two agree. Whatever follows the normals in the object
                // stays unread.
                const uint32_t n = part.count(3, "normals");
                out.normals.reserve(n);
                for (uint32_t i = 0; i < n; ++i) out.normals.push_back(part.vector());
                out.hasNormals = true;
            } else if (kind == "MeshTextureCoords") {
                const uint32_t n = part.count(2, "texture coordinates");
                out.texCoords.reserve(n);
                for (uint32_t i = 0; i < n; ++i) {
                    float u = part.real(), v = part.real();
                    out.texCoords.push_back({u, v});
                }
                out.hasTexCoords = true;
            } else if (kind == "MeshVertexColors") {
                // Five values each: the vertex index and four colour components.
                const uint32_t n = part.count(5, "vertex colours");
                out.vertexColors.reserve(n);
                for (uint32_t i = 0; i < n; ++i) {
                    XVertexColor& colour = out.vertexColors.emplace_back();
                    colour.vertex = part.index(vertexCount, "vertex");
                    for (float& c : colour.color) c = part.real();
                }
                out.hasVertexColors = true;
            } else if (kind == "MeshMaterialList") {
                // The list needs the face count to drop surplus entries; if there are several
                // lists, the last one stays.
                out.materialList = materialList(*child, faceCount);
            } else if (kind == "SkinWeights") {
                out.skinWeights.push_back(skinWeights(*child, vertexCount));
            }
        }
        return out;
    }

    XMaterialList materialList(const XDataObject& object, uint32_t faceCount) {
        XMaterialList out;
        // The materials are gathered before the numbers are read, because the face indexes are
        // checked against how many were found.
        for (const auto& child : object.children) {
            if (child->templateName == "Material") {
                out.materials.push_back(material(*child));
            } else if (child->isReference()) {
                // A reference carries only a name. One that matches no named material adds no
                // entry to the list.
                auto found = materials_.find(child->name);
                if (found != materials_.end()) out.materials.push_back(material(*found->second));
            }
        }
        Numbers values(object);
        values.whole();  // nMaterials: the materials present count
        const uint32_t n = values.count(1, "face indexes");
        // Entries past the last face have no face to go to.
        out.faceIndexes.reserve(std::min(n, faceCount));
        // Surplus entries are still checked before they are dropped: with four indexes for two
        // faces, a bad fourth index fails the file, while a good one is just left out.
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t index = values.index(static_cast<uint32_t>(out.materials.size()), "material");
            if (i < faceCount) out.faceIndexes.push_back(index);
        }
        return out;
    }

    static XMaterial material(const XDataObject& object) {
        XMaterial out;
        out.name = object.name;
        Numbers values(object);
        // The four colour values are required; the material fails without them.
        for (float& c : out.faceColor) c = values.real();
        // Power, specular colour and emissive colour take 1 + 3 + 3 values and are read together
        // or not at all, which leaves them at their defaults in a shorter material.
        if (values.remaining() >= 7) {
            out.power = values.real();
            out.specularColor = values.vector();
            out.emissiveColor = values.vector();
        }
        for (const auto& child : object.children)
            if (child->templateName == "TextureFilename" && !child->strings.empty()) {
                out.textureFile = child->strings.front();
                break;
            }
        return out;
    }

    static XSkinWeights skinWeights(const XDataObject& object, uint32_t vertexCount) {
        XSkinWeights out;
        if (object.strings.empty()) throw Malformed{describe(object) + " names no frame"};
        out.frameName = object.strings.front();
        Numbers values(object);
        // Two values per entry, an index and a weight, but stored as all the indexes followed by
        // all the weights. For n = 3 that is 3 indexes, 3 weights and then the 16 values of the
        // offset matrix, whose presence real() checks.
        const uint32_t n = values.count(2, "weights");
        out.vertices.reserve(n);
        out.weights.reserve(n);
        for (uint32_t i = 0; i < n; ++i) out.vertices.push_back(values.index(vertexCount, "vertex"));
        for (uint32_t i = 0; i < n; ++i) out.weights.push_back(values.real());
        for (float& value : out.offset) value = values.real();
        return out;
    }

    static XAnimationSet animationSet(const XDataObject& object) {
        XAnimationSet out;
        out.name = object.name;
        for (const auto& child : object.children) {
            if (child->templateName != "Animation") continue;
            // The reference stays valid while the parts are added, since the outer list does not
            // grow until the next Animation.
            XAnimation& animation = out.animations.emplace_back();
            for (const auto& part : child->children) {
                // References and keys go into one list because their order carries meaning: a key
                // belongs to the reference before it. The frame name is not looked up here.
                if (part->isReference()) {
                    animation.parts.emplace_back(XFrameReference{part->name});
                } else if (part->templateName == "AnimationKey") {
                    animation.parts.emplace_back(animationKey(*part));
                }
            }
        }
        return out;
    }

    static XAnimationKey animationKey(const XDataObject& object) {
        XAnimationKey out;
        Numbers values(object);
        // Any whole number is accepted as the type; appendXKeys leaves out the types it does not
        // handle.
        out.keyType = values.whole();
        // A key holds at least its time and its count of values.
        const uint32_t n = values.count(2, "keys");
        out.keys.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            XAnimationKey::Key& key = out.keys.emplace_back();
            key.time = values.whole();
            key.count = values.count(1, "key values");
            // The values of all keys share one array, and first is where this key's values begin.
            // Two position keys of 3 values get first 0 and 3, with 6 values in total.
            key.first = static_cast<uint32_t>(out.values.size());
            for (uint32_t v = 0; v < key.count; ++v) out.values.push_back(values.real());
        }
        return out;
    }

    XFile file_;
    std::unordered_map<std::string, const XDataObject*> materials_;
};

}  // namespace

ReadResult<XFile> readX(std::span<const uint8_t> bytes) {
    // The length is tested first, as the comparison and the two reads below rely on all 16 header
    // bytes being there.
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof ", 4) != 0)
        return ReadResult<XFile>::failure("not an X file: no \"xof \" header");
    const std::string format(reinterpret_cast<const char*>(bytes.data()) + 8, 4);
    const std::string floatSize(reinterpret_cast<const char*>(bytes.data()) + 12, 4);
    XBodyFormat body;
    if (format == "bin " || format == "bzip") {
        body.encoding = XEncoding::binary;
    } else if (format != "txt " && format != "tzip") {
        // The two text formats pass through and keep the default encoding of XBodyFormat.
        return ReadResult<XFile>::failure("an X file of unknown format \"" + format + "\"");
    }
    if (floatSize != "0032" && floatSize != "0064")
        return ReadResult<XFile>::failure("an X file of unknown float size \"" + floatSize + "\"");
    body.doubles = floatSize == "0064";

    // Declared outside the branch below because data may point into it until the parsing is done.
    std::vector<uint8_t> inflated;
    std::span<const uint8_t> data = bytes.subspan(16);
    if (format == "tzip" || format == "bzip") {
        auto result = inflateXBody(data);
        if (!result) return ReadResult<XFile>::failure(result.error);
        inflated = std::move(*result.value);
        data = inflated;
    }
    auto objects = parseXDataObjects(data, body, usedTemplates);
    if (!objects) return ReadResult<XFile>::failure(objects.error);
    try {
        // The builder is finished with the parsed objects before they are destroyed at the end of
        // the function.
        return ReadResult<XFile>::success(XBuilder(*objects.value).take());
    } catch (const Malformed& malformed) {
        return ReadResult<XFile>::failure(malformed.reason);
    }
}

}  // namespace vexil::engine3d
