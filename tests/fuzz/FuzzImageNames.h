// The file name the image fuzzer decodes an input under, picked by the input's size: no name,
// or one whose extension names a format the content alone does not reveal.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace fuzz {

inline constexpr std::array<const char*, 5> kImageNames = {"", "input.tga", "input.cut", "input.wbmp", "input.pcd"};

inline std::string imageNameForSize(size_t size) { return kImageNames[size / 3 % kImageNames.size()]; }

// The smallest size from `size` on whose input is decoded under `name`.
inline size_t sizeForImageName(size_t size, const std::string& name) {
    while (imageNameForSize(size) != name) ++size;
    return size;
}

}  // namespace fuzz
