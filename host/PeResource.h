// Looks up resources embedded in Windows PE executables (PE32 and PE32+).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vexil {

inline constexpr uint32_t kRcdataType = 10;

// Returns the bytes, inside `file`, of the resource with numeric `type` and numeric `id`
// (first language entry). Named entries are skipped. Returns nothing if the resource is
// absent or the file is malformed; never reads outside `file`.
std::optional<std::span<const uint8_t>> findPeResource(std::span<const uint8_t> file, uint32_t type, uint32_t id);

}  // namespace vexil
