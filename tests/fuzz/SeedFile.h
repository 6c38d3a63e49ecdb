// Writing one seed file of a fuzzer's corpus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace fuzz {

// Writes `bytes` to `path`, replacing it; says on standard error when it cannot.
inline bool writeSeed(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::cerr << "cannot write " << path << "\n";
    return bool(out);
}

}  // namespace fuzz
