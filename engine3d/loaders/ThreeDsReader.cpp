/*
 * Parses the nested chunks of a 3D Studio file in one pass over a byte cursor. children() is the
 * engine of it: it reads a chunk header, narrows the cursor to that chunk and calls a visitor,
 * which handles the ids it knows and may walk deeper with children() again. Results gather in
 * file_. A visitor returns false to stop the whole parse, with the reason in error_; a read past
 * the limit is instead noticed by the walk once the visitor returns.
 */
#include "engine3d/loaders/ThreeDsReader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine3d/loaders/ByteCursor.h"

namespace vexil::engine3d {
namespace {

// The chunks that are read; any other id is stepped over by its length.
enum ChunkId : uint16_t {
    mainChunk = 0x4D4D,
    editorData = 0x3D3D,
    namedObject = 0x4000,
    triangleMesh = 0x4100,
    vertexList = 0x4110,
    faceList = 0x4120,
    materialGroup = 0x4130,
    texCoordList = 0x4140,
    smoothingList = 0x4150,
    meshMatrix = 0x4160,
    material = 0xAFFF,
    materialName = 0xA000,
    diffuseColour = 0xA020,
    textureMap = 0xA200,
    mapFileName = 0xA300,
    colourFloats = 0x0010,
    colourBytes = 0x0011,
    keyframer = 0xB000,
    objectNode = 0xB002,
    keyframerHeader = 0xB00A,
    nodeHeader = 0xB010,
    instanceName = 0xB011,
    pivot = 0xB013,
    positionTrack = 0xB020,
    rotationTrack = 0xB021,
    scaleTrack = 0xB022,
    nodeId = 0xB030,
};

// Two bytes of id and four of length. The length counts the header too, so an empty chunk has
// length 6.
constexpr size_t headerSize = 6;

std::string chunkName(uint16_t id, size_t start) {
    // The longest text is 23 characters plus 20 digits for a 64-bit offset, 44 bytes with the
    // terminator.
    char text[48];
    std::snprintf(text, sizeof text, "chunk 0x%04X at offset %zu", id, start);
    return text;
}

class ThreeDsParser {
public:
    explicit ThreeDsParser(std::span<const uint8_t> bytes) : in_(bytes) {}

    ReadResult<ThreeDsFile> read() {
        if (in_.remaining() < headerSize) return ReadResult<ThreeDsFile>::failure("not a 3DS file: too short");
        uint16_t id = in_.u16();
        uint32_t length = in_.u32();
        if (id != mainChunk) return ReadResult<ThreeDsFile>::failure("not a 3DS file: no main chunk 0x4D4D first");
        // No limit has been set yet, so end() is the size of the file here.
        if (length < headerSize || length > in_.end())
            return ReadResult<ThreeDsFile>::failure("the main chunk's length " + std::to_string(length) +
                                                    " does not fit the file's " + std::to_string(in_.end()) + " bytes");
        // The main chunk starts at offset 0, so its length is also the offset where it ends. Bytes
        // after it are not looked at.
        bool ok = children(length, [&](uint16_t child, size_t) {
            // Inside a visitor end() is the end of the chunk being visited, because children() has
            // limited the cursor to it. The nested walks below rely on this.
            if (child == editorData) return children(in_.end(), [&](uint16_t id, size_t) { return editor(id); });
            if (child == keyframer) return children(in_.end(), [&](uint16_t id, size_t) { return keyframerChild(id); });
            return true;
        });
        if (!ok) return ReadResult<ThreeDsFile>::failure(error_);
        return ReadResult<ThreeDsFile>::success(std::move(file_));
    }

private:
    // Keeps the first reason given, and returns false so that callers can fail and return in one
    // statement.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    // Walks the children from the current position to `end`: a child with id 0, or fewer
    // bytes left than a header, ends the walk. Each child is visited with reads limited to it.
    template <typename Visit>
    bool children(size_t end, Visit visit) {
        while (in_.position() + headerSize <= end) {
            size_t start = in_.position();
            uint16_t id = in_.u16();
            uint32_t length = in_.u32();
            if (id == 0) return true;
            // Compared with the room left instead of adding to start first: a child at offset 90
            // in a parent ending at 100 may have a length of 6 to 10.
            if (length < headerSize || length > end - start)
                return fail(chunkName(id, start) + " has length " + std::to_string(length) + ", beyond its parent");
            size_t childEnd = start + length;
            size_t outer = in_.limitTo(childEnd);
            if (!visit(id, start)) return false;
            // This one check covers the short reads of every visitor, so they read without testing
            // each value.
            if (in_.failed()) return fail(chunkName(id, start) + " ends inside its contents");
            in_.limitTo(outer);
            // Moves to the child's end however much the visitor read, which is what skips unknown
            // chunks and unread tails. The outer limit is back in place by then.
            in_.seek(childEnd);
        }
        return true;
    }

    // Fails unless `count` items of `itemSize` bytes fit in what is left of the chunk.
    bool fits(size_t count, size_t itemSize, const char* what) {
        if (count * itemSize <= in_.remaining()) return true;
        return fail(std::string(what) + " declares " + std::to_string(count) + " entries at offset " +
                    std::to_string(in_.position()) + " but holds " + std::to_string(in_.remaining() / itemSize));
    }

    Vector vector() {
        // The declarators are evaluated left to right, so the reads follow the file's order of x,
        // y, z.
        float x = in_.f32(), y = in_.f32(), z = in_.f32();
        return {x, y, z};
    }

    bool editor(uint16_t id) {
        if (id == material) {
            ThreeDsMaterial entry;
            if (!children(in_.end(), [&](uint16_t child, size_t) { return materialChild(child, entry); })) return false;
            file_.materials.push_back(std::move(entry));
        } else if (id == namedObject) {
            ThreeDsObject object;
            object.name = in_.text();
            // Marks the object's place among the materials: after two materials this is 2, and the
            // loader adds those two before it builds the object.
            object.materialsBefore = file_.materials.size();
            if (!children(in_.end(), [&](uint16_t child, size_t start) {
                    if (child != triangleMesh) return true;
                    // The reference stays valid during the walk below, as nothing is added to
                    // object.meshes until it returns.
                    ThreeDsMesh& mesh = object.meshes.emplace_back();
                    return children(in_.end(), [&](uint16_t part, size_t) { return meshChild(part, mesh); }) &&
                           checkMesh(mesh, start);
                }))
                return false;
            // Objects without a triangle mesh are kept too, with an empty mesh list.
            file_.objects.push_back(std::move(object));
        }
        return true;
    }

    bool materialChild(uint16_t id, ThreeDsMaterial& entry) {
        if (id == materialName) {
            entry.name = in_.text();
        } else if (id == diffuseColour) {
            entry.diffuse = Vector(0, 0, 0);  // until a colour child says otherwise
            // With several colour children the last one wins. Bytes are scaled to 0..1, so 51
            // becomes 0.2.
            return children(in_.end(), [&](uint16_t colour, size_t) {
                if (colour == colourFloats) {
                    entry.diffuse = vector();
                } else if (colour == colourBytes) {
                    float r = in_.u8() / 255.0f, g = in_.u8() / 255.0f, b = in_.u8() / 255.0f;
                    entry.diffuse = Vector(r, g, b);
                }
                return true;
            });
        } else if (id == textureMap) {
            return children(in_.end(), [&](uint16_t part, size_t) {
                if (part == mapFileName) entry.textureFile = in_.text();
                return true;
            });
        }
        return true;
    }

    // Lists append to what the mesh already has, so a repeated vertex or face list extends it.
    bool meshChild(uint16_t id, ThreeDsMesh& mesh) {
        switch (id) {
            case vertexList: {
                uint16_t count = in_.u16();
                if (!fits(count, 12, "vertex list")) return false;
                mesh.vertices.reserve(mesh.vertices.size() + count);
                for (uint16_t i = 0; i < count; ++i) mesh.vertices.push_back(vector());
                return true;
            }
            case faceList: {
                uint16_t count = in_.u16();
                if (!fits(count, 8, "face list")) return false;
                // Where this list's own faces begin, which the smoothing list needs to find its
                // size and place.
                size_t first = mesh.faces.size();
                mesh.faces.reserve(first + count);
                for (uint16_t i = 0; i < count; ++i) {
                    ThreeDsFace face;
                    face.a = in_.u16();
                    face.b = in_.u16();
                    face.c = in_.u16();
                    face.flags = in_.u16();
                    mesh.faces.push_back(face);
                }
                // The sub-chunks start right after the last face record and run to the end of the
                // face list.
                return children(in_.end(), [&](uint16_t child, size_t) { return faceListChild(child, mesh, first); });
            }
            case texCoordList: {
                uint16_t count = in_.u16();
                if (!fits(count, 8, "texture coordinate list")) return false;
                mesh.texCoords.reserve(mesh.texCoords.size() + count);
                for (uint16_t i = 0; i < count; ++i) {
                    float u = in_.f32(), v = in_.f32();
                    mesh.texCoords.push_back({u, v});
                }
                return true;
            }
            case meshMatrix: {
                // Twelve floats in file order: the three axes, then the translation.
                Vector i = vector(), j = vector(), k = vector(), translation = vector();
                mesh.matrix = Transform({i, j, k}, translation);
                return true;
            }
            default: return true;
        }
    }

    // `first`: the mesh's face count before this face list.
    bool faceListChild(uint16_t id, ThreeDsMesh& mesh, size_t first) {
        if (id == materialGroup) {
            ThreeDsMaterialGroup group;
            group.material = in_.text();
            uint16_t count = in_.u16();
            if (!fits(count, 2, "material group")) return false;
            group.faces.resize(count);
            for (uint16_t& face : group.faces) face = in_.u16();
            mesh.materialGroups.push_back(std::move(group));
        } else if (id == smoothingList) {
            // The chunk stores no count of its own; it has one entry for each face of this list.
            size_t count = mesh.faces.size() - first;
            if (!fits(count, 4, "smoothing group list")) return false;
            // Lines the entries up with their faces. If a first list of 10 faces had no smoothing
            // and this one has 4, ten zeros go in before the four values. A repeated smoothing
            // list replaces the earlier one.
            mesh.smoothingGroups.resize(first);
            for (size_t i = 0; i < count; ++i) mesh.smoothingGroups.push_back(in_.u32());
        }
        return true;
    }

    // Indices checked once the whole mesh is read: its chunks may come in any order.
    bool checkMesh(ThreeDsMesh& mesh, size_t start) {
        size_t vertices = mesh.vertices.size();
        for (const ThreeDsFace& face : mesh.faces)
            if (face.a >= vertices || face.b >= vertices || face.c >= vertices)
                return fail(chunkName(triangleMesh, start) + ": a face names vertex " +
                            std::to_string(std::max({face.a, face.b, face.c})) + " of " + std::to_string(vertices));
        for (const ThreeDsMaterialGroup& group : mesh.materialGroups)
            for (uint16_t face : group.faces)
                if (face >= mesh.faces.size())
                    return fail(chunkName(triangleMesh, start) + ": material group \"" + group.material +
                                "\" names face " + std::to_string(face) + " of " + std::to_string(mesh.faces.size()));
        // Coordinates beyond the vertices have nothing to belong to.
        if (mesh.texCoords.size() > vertices) mesh.texCoords.resize(vertices);
        // Pads with zeros when later face lists brought no smoothing, which keeps the list at one
        // entry per face.
        if (!mesh.smoothingGroups.empty()) mesh.smoothingGroups.resize(mesh.faces.size());
        return true;
    }

    bool keyframerChild(uint16_t id) {
        if (id == keyframerHeader) {
            // This value and the text after it are read only to reach the length behind them.
            in_.u16();
            in_.text();
            file_.animationLength = in_.u16();
        } else if (id == objectNode) {
            ThreeDsNode node;
            if (!children(in_.end(), [&](uint16_t child, size_t) { return nodeChild(child, node); })) return false;
            file_.nodes.push_back(std::move(node));
        }
        return true;
    }

    bool nodeChild(uint16_t id, ThreeDsNode& node) {
        switch (id) {
            case nodeHeader:
                node.name = in_.text();
                // Two values are stepped over to reach the parent id.
                in_.u16();
                in_.u16();
                node.parentId = in_.u16();
                return true;
            case instanceName: node.instanceName = in_.text(); return true;
            case pivot: node.pivot = vector(); return true;
            case nodeId: node.id = in_.u16(); return true;
            case positionTrack:
            case rotationTrack:
            // The enumerators of ThreeDsTrackKind equal these chunk ids, so the id converts
            // directly.
            case scaleTrack: return track(static_cast<ThreeDsTrackKind>(id), node);
            default: return true;
        }
    }

    bool track(ThreeDsTrackKind kind, ThreeDsNode& node) {
        ThreeDsTrack& out = node.tracks.emplace_back();
        out.kind = kind;
        out.flags = in_.u16();
        in_.skip(8);
        uint16_t count = in_.u16();
        in_.skip(2);
        // A rotation key stores an angle and an axis, the other kinds three coordinates.
        size_t values = kind == ThreeDsTrackKind::rotation ? 4 : 3;
        // A key is at least its frame, its spline flags and its value.
        if (in_.failed()) return true;  // the walk reports the short chunk
        // The smallest key takes 18 bytes for position or scale and 22 for rotation.
        if (!fits(count, 6 + 4 * values, "track")) return false;
        out.keys.reserve(count);
        // The size check covers only the smallest keys. Optional spline values can still run past
        // the chunk, so the loop also stops at the first failed read.
        for (uint16_t i = 0; i < count && !in_.failed(); ++i) {
            ThreeDsKey& key = out.keys.emplace_back();
            key.frame = in_.i32();
            uint16_t spline = in_.u16();
            // Each of the five low bits that is set puts one float ahead of the value. Flags of
            // 0x05 mean 8 more bytes, which must be consumed or the value would be read from the
            // wrong place.
            for (uint16_t bit = 1; bit <= 0x10; bit <<= 1)
                if (spline & bit) in_.f32();
            // For position and scale the fourth element stays 0.
            for (size_t v = 0; v < values; ++v) key.value[v] = in_.f32();
        }
        return true;
    }

    ByteCursor in_;
    ThreeDsFile file_;
    // Empty until something fails.
    std::string error_;
};

}  // namespace

ReadResult<ThreeDsFile> readThreeDs(std::span<const uint8_t> bytes) { return ThreeDsParser(bytes).read(); }

}  // namespace vexil::engine3d
