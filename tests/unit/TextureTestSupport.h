// Helpers of the texture and brush tests: a canvas store standing in for the display, a
// device with the GL texture formats, and small image files written on the fly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/texture/TextureLibrary.h"

namespace vexil::graphics::texture::test {

class TestCanvasStore final : public CanvasStore {
public:
    uint32_t adoptCanvas(std::unique_ptr<Canvas> canvas) override {
        canvases[++last] = std::move(canvas);
        return last;
    }
    void freeCanvas(uint32_t handle) override { canvases.erase(handle); }
    std::map<uint32_t, std::unique_ptr<Canvas>> canvases;
    uint32_t last = 0;
};

inline TextureDevice testDevice(int displayDepth = 32) {
    return {TextureSizeRules{}, TextureFormatTable(glTextureFormats(), displayDepth == 16 ? PixelFormat::rgb565()
                                                                                          : PixelFormat::xrgb8888())};
}

// Writes an uncompressed 32-bit targa of width x height ARGB pixels (rows top-down) and gives
// its path; `alphaBits` 8 marks the alpha as the image's own, 0 leaves it without.
inline std::string writeTarga(const std::filesystem::path& path, int width, int height,
                              const std::vector<uint32_t>& pixels, int alphaBits = 8) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = alphaBits ? 32 : 24;
    bytes[17] = uint8_t(alphaBits | 0x20);  // top-down
    for (uint32_t pixel : pixels) {
        bytes.push_back(uint8_t(pixel));
        bytes.push_back(uint8_t(pixel >> 8));
        bytes.push_back(uint8_t(pixel >> 16));
        if (alphaBits) bytes.push_back(uint8_t(pixel >> 24));
    }
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path.string();
}

// The scratch folders of this process, removed when it ends.
class ScratchFolders {
public:
    ~ScratchFolders() {
        std::error_code ignored;
        for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
    void add(const std::filesystem::path& folder) { folders.push_back(folder); }

private:
    std::vector<std::filesystem::path> folders;
};

// A fresh folder for one test's files; it goes when the test process ends.
inline std::filesystem::path scratchFolder(const std::string& name) {
    static ScratchFolders created;
    auto folder = std::filesystem::temp_directory_path() / ("vexil-texture-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    created.add(folder);
    return folder;
}

}  // namespace vexil::graphics::texture::test
