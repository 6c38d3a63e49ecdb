#include "engine3d/loaders/PlyHeaderCheck.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>

namespace vexil::engine3d::loaders {
namespace {

// Bytes of a binary scalar type; 0 for a name PLY does not have.
uint64_t scalarBytes(const std::string& type) {
    static const std::map<std::string, uint64_t, std::less<>> sizes = {
        {"char", 1},  {"uchar", 1},   {"int8", 1},   {"uint8", 1},   {"short", 2}, {"ushort", 2},
        {"int16", 2}, {"uint16", 2},  {"int", 4},    {"uint", 4},    {"int32", 4}, {"uint32", 4},
        {"float", 4}, {"float32", 4}, {"double", 8}, {"float64", 8},
    };
    auto found = sizes.find(type);
    return found == sizes.end() ? 0 : found->second;
}

}  // namespace

std::string checkPlyHeader(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without its end the header runs to the end of the file (assimp reads on regardless).
    const size_t end = std::min(text.find("end_header"), text.size());
    const size_t body = text.find('\n', end);
    const uint64_t available = body == std::string_view::npos ? 0 : bytes.size() - body - 1;
    std::istringstream header{std::string(text.substr(0, end))};
    bool binary = false;
    uint64_t needed = 0, count = 0, elementBytes = 0;
    auto closeElement = [&] {
        const uint64_t least = std::max<uint64_t>(elementBytes, 1);
        needed = count > (UINT64_MAX - needed) / least ? UINT64_MAX : needed + count * least;
        count = elementBytes = 0;
    };
    std::string line;
    while (std::getline(header, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "format") {
            words >> word;
            binary = word != "ascii";
        } else if (word == "element") {
            closeElement();
            words >> word >> count;
            if (!words) count = 0;
        } else if (word == "property") {
            words >> word;
            if (word == "list") words >> word;  // the count's type leads a list
            elementBytes += binary ? std::max<uint64_t>(scalarBytes(word), 1) : 2;
        }
    }
    closeElement();
    // The text's last value may go without its separator.
    if (needed > available + (binary ? 0 : 1)) return "the header declares more elements than the file holds";
    return {};
}

}  // namespace vexil::engine3d::loaders
