// File names as programs written on Windows give them: `\` or `/` between components, any
// letter case, `*` and `?` as wildcards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::sys {

// The name to hand to the system: separators become `/`; when the name does not exist as
// written, each component that does not exist is replaced by an entry of its directory that
// matches it ignoring ASCII letter case. Components that match nothing stay as written, so a
// file about to be created keeps its given name.
std::string resolvePath(std::string_view name);

// The entries of a directory: "." and ".." first, then the others in name order, ignoring
// letter case. Nothing when it cannot be read.
std::optional<std::vector<std::string>> listDirectory(const std::string& directory);

bool hasWildcards(std::string_view name);
// Whether `name` matches `pattern` (`*` any run of characters, `?` one), ignoring letter case.
bool matchesWildcards(std::string_view pattern, std::string_view name);

}  // namespace vexil::sys
