/*
 * Adds up the fewest bytes the declared elements could take and compares the sum with what follows
 * the header. Property lines add to the size of the element above them, and that size is
 * multiplied by the element's count once the next element starts or the header ends. The first bad
 * line ends the check with its reason.
 */
#include "engine3d/loaders/PlyHeaderCheck.h"

#include <algorithm>
#include <map>
#include <set>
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

// Where the line "end_header" starts (trailing blanks allowed), or npos.
size_t headerEnd(std::string_view text) {
    // The leading newline keeps "comment end_header" from matching, and the test of the character
    // behind it passes over a longer word such as "end_headers".
    constexpr std::string_view kEnd = "\nend_header";
    for (size_t at = text.find(kEnd); at != std::string_view::npos; at = text.find(kEnd, at + 1)) {
        const size_t after = at + kEnd.size();
        if (after == text.size() || std::string_view(" \t\r\n").find(text[after]) != std::string_view::npos)
            return at + 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::string checkPlyHeader(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // assimp reads a header without its end on and on.
    const size_t end = headerEnd(text);
    if (end == std::string_view::npos) return "the header has no end";
    const size_t body = text.find('\n', end);
    const uint64_t available = body == std::string_view::npos ? 0 : bytes.size() - body - 1;
    // The cut falls just before the "end_header" line, so the loop below does not meet it and
    // needs no case for it.
    std::istringstream header{std::string(text.substr(0, end))};
    bool binary = false, format = false;
    uint64_t needed = 0, count = 0, elementBytes = 0;
    std::set<std::string> elements, properties;
    auto closeElement = [&] {
        // Books the element read so far. Ten binary vertices of three floats add 10 * 12 = 120
        // bytes. A sum that would overflow sticks at UINT64_MAX instead of wrapping round to a
        // small number that would pass.
        const uint64_t least = std::max<uint64_t>(elementBytes, 1);
        needed = count > (UINT64_MAX - needed) / least ? UINT64_MAX : needed + count * least;
        count = elementBytes = 0;
        properties.clear();
    };
    std::string line;
    std::getline(header, line);
    // getline leaves the carriage return of a CRLF file on the line. Later lines are split at
    // white space, which drops it.
    if (line != "ply" && line != "ply\r") return "the file does not start as PLY";
    while (std::getline(header, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word == "comment" || word == "obj_info") continue;
        // A second format line fails this test and falls through to the refusal at the end of the
        // chain, as does a property ahead of the first element.
        if (word == "format" && !format) {
            words >> word;
            if (word != "ascii" && word != "binary_little_endian" && word != "binary_big_endian")
                return "the header names an unknown format";
            binary = word != "ascii";
            format = true;
        } else if (word == "element") {
            // Has to run before the new count overwrites the old one. Ahead of the first element
            // the count is 0, so it adds nothing.
            closeElement();
            // assimp reads a repeated element over the buffers of the first.
            if (!(words >> word >> count) || !elements.insert(word).second) return "the header repeats an element";
        } else if (word == "property" && !elements.empty()) {
            uint64_t bytes = 0;
            words >> word;
            if (word == "list") {
                words >> word;
                bytes = scalarBytes(word);
                std::string item;
                words >> item;
                // A list may be empty, so only its count is sure to take space: "list uchar int"
                // adds 1 byte in binary. The item type adds nothing but must still be a known one.
                if (scalarBytes(item) == 0) bytes = 0;
            } else {
                bytes = scalarBytes(word);
            }
            std::string name;
            // The set is cleared for each element, so two elements may both have a property "x",
            // but one element may not have it twice.
            if (bytes == 0 || !(words >> name) || !properties.insert(name).second)
                return "the header has a property of an unknown type, or twice";
            elementBytes += binary ? bytes : 2;
        } else {
            return "the header has a line PLY does not have";
        }
    }
    // No element line follows the last element, so it is added here. In text, ten vertices of
    // three properties need 60 bytes, and 59 are accepted.
    closeElement();
    // The text's last value may go without its separator.
    if (needed > available + (binary ? 0 : 1)) return "the header declares more elements than the file holds";
    return {};
}

}  // namespace vexil::engine3d::loaders
