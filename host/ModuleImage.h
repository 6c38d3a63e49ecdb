// The program module image: code block plus symbol and fix-up tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil {

struct ModuleEntry {
    std::string name;  // bytes of the name, without its NUL
    uint32_t offset = 0;
    bool operator==(const ModuleEntry&) const = default;
};

struct ModuleImage {
    std::vector<uint8_t> code;
    std::vector<ModuleEntry> symbols;
    std::vector<ModuleEntry> relativeFixups;
    std::vector<ModuleEntry> absoluteFixups;
    bool operator==(const ModuleImage&) const = default;
};

// Reads an image from the start of `bytes`; anything after the third table is ignored.
// Returns nothing for a truncated or malformed image. Never reads outside `bytes`.
std::optional<ModuleImage> parseModuleImage(std::span<const uint8_t> bytes);

// Number of bytes the image at the start of `bytes` occupies, or nothing if malformed.
std::optional<size_t> moduleImageLength(std::span<const uint8_t> bytes);

std::vector<uint8_t> serializeModuleImage(const ModuleImage& image);

}  // namespace vexil
