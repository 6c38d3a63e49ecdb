// Where a program's module image comes from: a raw image file, the trailer of a packed
// executable, or resource 1111 of a Windows executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil {

constexpr uint32_t kModuleResourceId = 1111;

// Reads a whole file; nothing if it cannot be read (a folder cannot), with the system's text
// for the reason in `error` when given.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, std::string* error = nullptr);

// The module bytes a program file carries, or nothing when it carries none it can find.
std::optional<std::span<const uint8_t>> moduleBytesOf(std::span<const uint8_t> file);

// The module appended to a packed executable, if `file` is one.
std::optional<std::span<const uint8_t>> packedModuleOf(std::span<const uint8_t> file);

// The module appended to the executable at `path`, reading only its end; nothing if none.
std::optional<std::vector<uint8_t>> readPackedModule(const std::filesystem::path& path);

// A packed executable: the runtime's own bytes with `module` and the trailer appended.
std::vector<uint8_t> packModule(std::span<const uint8_t> runtime, std::span<const uint8_t> module);

}  // namespace vexil
