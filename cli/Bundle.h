// `vexil pack --bundle DIR`: a folder that runs on Linux systems that have none of the runtime's
// libraries: the game executable (the runtime with the module appended, its library search path
// set to its own lib/), lib/ with every shared library it needs beyond a base system, fonts/,
// the game's files, licences/ and a README naming each bundled library and its licences.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vexil {

struct BundleRequest {
    std::string directory;
    std::string gameName;       // the executable's file name in the folder
    std::string dataDirectory;  // copied into the folder beside the game; empty for none
    bool withMovies = false;    // bundle FFmpeg, which only movies load
};

// Writes the bundle; false after telling why on standard error.
bool writeBundle(std::span<const uint8_t> runtime, std::span<const uint8_t> module, const BundleRequest& request);

}  // namespace vexil
