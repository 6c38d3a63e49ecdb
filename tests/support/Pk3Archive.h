// Files out of the .pk3 (zip) archives of Debian's OpenArena packages, read with minizip.
#pragma once

#include <unzip.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexil::test {

inline const std::filesystem::path kOpenArenaMaps = "/usr/share/games/openarena/baseoa/pak1-maps.pk3";
inline const std::filesystem::path kOpenArenaTextures = "/usr/share/games/openarena/baseoa/pak4-textures.pk3";

class Pk3Archive {
public:
    explicit Pk3Archive(const std::filesystem::path& path) : zip_(unzOpen64(path.c_str())) {}
    ~Pk3Archive() {
        if (zip_) unzClose(zip_);
    }
    Pk3Archive(const Pk3Archive&) = delete;
    Pk3Archive& operator=(const Pk3Archive&) = delete;

    bool isOpen() const { return zip_ != nullptr; }

    // Every member's name, in archive order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        if (!zip_) return out;
        for (int status = unzGoToFirstFile(zip_); status == UNZ_OK; status = unzGoToNextFile(zip_)) {
            char name[512];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
                out.push_back(name);
        }
        return out;
    }

    // A member's bytes (its name matched ignoring case), or nothing.
    std::optional<std::vector<uint8_t>> read(const std::string& name) {
        if (!zip_ || unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK) return std::nullopt;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
        std::vector<uint8_t> bytes(info.uncompressed_size);
        int got = bytes.empty() ? 0 : unzReadCurrentFile(zip_, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(zip_);
        if (got != int(bytes.size())) return std::nullopt;
        return bytes;
    }

    // Writes a member to `to`, making its folder; false when it is missing or cannot be written.
    bool extract(const std::string& name, const std::filesystem::path& to) {
        auto bytes = read(name);
        if (!bytes) return false;
        std::filesystem::create_directories(to.parent_path());
        FILE* out = fopen(to.c_str(), "wb");
        if (!out) return false;
        bool ok = fwrite(bytes->data(), 1, bytes->size(), out) == bytes->size();
        return fclose(out) == 0 && ok;
    }

private:
    unzFile zip_;
};

}  // namespace vexil::test
