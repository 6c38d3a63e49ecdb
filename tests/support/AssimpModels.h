// The model files of Debian's assimp-testmodels, which the model reader tests compare with
// what `assimp info` reports for them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vexil::test {

inline const std::filesystem::path assimpModels = "/usr/share/assimp/models";

inline std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace vexil::test
