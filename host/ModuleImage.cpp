/*
 * Converts module images between bytes and the in-memory form. Parsing and measuring share one
 * walk, readImage: a Reader steps through the code size, the code bytes and then three tables, and
 * any short read ends the walk with failure. Given a null image the walk stores nothing, and the
 * final position is the length. The writer emits the same fields in the same order, so a layout
 * change has to be made on both sides.
 */
#include "host/ModuleImage.h"

#include <cstring>

#include "host/LittleEndian.h"

namespace vexil {
namespace {

// Cursor over the input. pos_ never passes the end of bytes_, which keeps the subtractions from
// size() below from wrapping around.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool u32(uint32_t& out) {
        std::optional<uint32_t> value = loadLe32(bytes_, pos_);
        if (!value) return false;
        out = *value;
        pos_ += 4;
        return true;
    }

    bool take(size_t count, std::span<const uint8_t>& out) {
        // Comparing with the remaining bytes avoids computing pos_ + count, which could overflow
        // for a huge count.
        if (bytes_.size() - pos_ < count) return false;
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

    bool cString(std::string& out) {
        const uint8_t* start = bytes_.data() + pos_;
        // The search stops at the end of the input, so a name without a NUL fails.
        const void* nul = std::memchr(start, 0, bytes_.size() - pos_);
        if (!nul) return false;
        size_t length = static_cast<const uint8_t*>(nul) - start;
        out.assign(reinterpret_cast<const char*>(start), length);
        pos_ += length + 1;
        return true;
    }

    size_t position() const { return pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

bool readTable(Reader& reader, std::vector<ModuleEntry>* table) {
    uint32_t rawCount;
    if (!reader.u32(rawCount)) return false;
    // The count is signed: 0xFFFFFFFF becomes -1, the loop is skipped and the table reads as
    // empty.
    int32_t count = static_cast<int32_t>(rawCount);
    for (int32_t i = 0; i < count; ++i) {
        ModuleEntry entry;
        if (!reader.cString(entry.name) || !reader.u32(entry.offset)) return false;
        // Without a table the entry has still been read, which moves the reader past it.
        if (table) table->push_back(std::move(entry));
    }
    return true;
}

bool readImage(Reader& reader, ModuleImage* image) {
    uint32_t codeSize;
    std::span<const uint8_t> code;
    if (!reader.u32(codeSize) || !reader.take(codeSize, code)) return false;
    if (image) image->code.assign(code.begin(), code.end());
    return readTable(reader, image ? &image->symbols : nullptr) &&
           readTable(reader, image ? &image->relativeFixups : nullptr) &&
           readTable(reader, image ? &image->absoluteFixups : nullptr);
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    out.insert(out.end(), std::begin(bytes), std::end(bytes));
}

void putTable(std::vector<uint8_t>& out, const std::vector<ModuleEntry>& table) {
    putU32(out, uint32_t(table.size()));
    // An entry named "ab" with offset 16 becomes 61 62 00 10 00 00 00.
    for (const ModuleEntry& entry : table) {
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.push_back(0);
        putU32(out, entry.offset);
    }
}

}  // namespace

std::optional<ModuleImage> parseModuleImage(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    ModuleImage image;
    if (!readImage(reader, &image)) return std::nullopt;
    return image;
}

std::optional<size_t> moduleImageLength(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    if (!readImage(reader, nullptr)) return std::nullopt;
    return reader.position();
}

std::vector<uint8_t> serializeModuleImage(const ModuleImage& image) {
    std::vector<uint8_t> out;
    putU32(out, uint32_t(image.code.size()));
    out.insert(out.end(), image.code.begin(), image.code.end());
    putTable(out, image.symbols);
    putTable(out, image.relativeFixups);
    putTable(out, image.absoluteFixups);
    return out;
}

}  // namespace vexil
