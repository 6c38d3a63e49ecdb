// The data objects of an X file's body, text or binary, without the meaning of any template:
// each object's numbers and strings in order, its nested objects and its references. Template
// definitions are skipped, and objects of templates outside `kept` are parsed and dropped
// with everything inside them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine3d/loaders/ReadResult.h"

namespace vexil::engine3d {

struct XDataObject {
    std::string templateName;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    // Nested objects, and references ({ name }) as objects with an empty template name.
    std::vector<std::unique_ptr<XDataObject>> children;

    bool isReference() const { return templateName.empty(); }
};

enum class XEncoding { text, binary };

struct XBodyFormat {
    XEncoding encoding = XEncoding::text;
    bool doubles = false;  // binary float lists of 64-bit values
};

// Data objects nest at most this deep.
constexpr int xMaxNesting = 128;

ReadResult<std::vector<std::unique_ptr<XDataObject>>> parseXDataObjects(std::span<const uint8_t> body,
                                                                        XBodyFormat format,
                                                                        const std::unordered_set<std::string>& kept);

}  // namespace vexil::engine3d
