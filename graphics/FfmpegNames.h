// The FFmpeg libraries movies open, by file name (of the major versions the runtime was built
// with), dependencies first.
#pragma once

#include <string>
#include <vector>

namespace vexil::graphics {

const std::vector<std::string>& ffmpegLibraryNames();

}  // namespace vexil::graphics
