/*
 * Assembles a folder from which a game can run on another Linux desktop: the executable, its
 * shared libraries, fonts, licence texts and a README. writeBundle drives the steps in order. The
 * game is written first because ldd is then run on it to find its libraries; each library or font
 * is copied and entered in a LicenceList, whose collected lines end up in the README. External
 * tools (ldd, ldconfig, patchelf, dpkg) do the inspecting and patching, and a step that fails
 * prints its reason through fail and stops the bundle.
 */
#include "cli/Bundle.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "cli/BaseLibraries.h"
#include "cli/CommandOutput.h"
#include "graphics/FfmpegNames.h"
#include "host/ImageSource.h"

namespace fs = std::filesystem;

namespace vexil {
namespace {

// The fonts the runtime matches programs' families to, and the dialogs' face.
constexpr const char* kBundledFontFamilies[] = {"Liberation Mono", "Liberation Sans", "Liberation Serif",
                                                "DejaVu Sans"};

// The relative prefix makes "." the folder holding this configuration, so it has to sit beside the
// font files. The xdg prefix puts the cache under the user's own cache folder, so the game's
// folder need not be writable.
constexpr const char* kFontsConf = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- The game's own fonts, and the system's where it has any. -->
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir prefix="relative">.</dir>
  <cachedir prefix="xdg">vexil-fonts</cachedir>
</fontconfig>
)";

// The result is false in every case, so that a caller can report and give up in one statement:
// return fail(...).
bool fail(const std::string& text) {
    std::cerr << "vexil: " << text << "\n";
    return false;
}

// name => path pairs of the libraries `file` needs, as the dynamic loader finds them.
bool addNeededLibraries(const std::string& file, std::map<std::string, std::string>& libraries) {
    // ldd lists indirect dependencies as well, so one call per file is enough and nothing here
    // recurses.
    std::optional<std::string> listing = commandOutput({"ldd", file});
    if (!listing) return fail("ldd could not list the libraries of " + file);
    std::istringstream lines(*listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t arrow = line.find(" => ");
        if (arrow == std::string::npos) continue;  // the loader and the kernel's vDSO
        // A line such as "\tlibz.so.1 => /lib/libz.so.1 (0x7f00)" gives the name libz.so.1 here,
        // and below the path /lib/libz.so.1 once the load address is cut off.
        const std::string name = line.substr(line.find_first_not_of(" \t"), arrow - line.find_first_not_of(" \t"));
        std::string path = line.substr(arrow + 4);
        path = path.substr(0, path.find(" ("));
        // Tested before the base library filter, so a missing base library stops the bundle too.
        if (path.empty() || path == "not found") return fail(file + " needs " + name + ", which is not installed");
        // emplace keeps the path already stored when a name turns up again, for instance as a need
        // of both the game and an FFmpeg library.
        if (!isBaseLibrary(name)) libraries.emplace(name, path);
    }
    return true;
}

// Where the loader finds a library of this name (its cache, as `ldconfig -p` lists it), or empty.
std::string installedLibrary(const std::string& name) {
    std::optional<std::string> cache = commandOutput({"/sbin/ldconfig", "-p"});
    // If ldconfig fails, the listing is empty and the result is an empty path, the same as for a
    // library that is not installed.
    std::istringstream lines(cache ? *cache : "");
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t"), arrow = line.find(" => ");
        // Only the beginning of the name is compared here, and entries for other architectures,
        // such as 32-bit copies, are passed over.
        if (start == std::string::npos || arrow == std::string::npos || line.compare(start, name.size(), name) != 0 ||
            line.find("x86-64") == std::string::npos)
            continue;
        // The space has to follow the name directly: a search for libx.so.6 must not accept
        // libx.so.60. The first match wins, and the path starts 4 characters after the arrow's
        // leading space.
        if (line[start + name.size()] == ' ') return line.substr(arrow + 4);
    }
    return {};
}

std::vector<std::string> bundledFontFiles() {
    std::vector<std::string> files;
    // Without fontconfig the list is empty, and writeBundle carries on with no fonts copied.
    if (!FcInit()) return files;
    for (const char* family : kBundledFontFamilies) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        // The pattern names only the family, so each installed style of it (regular, bold, italic)
        // is returned. A family that is not installed adds nothing.
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* file = nullptr;
                // The string belongs to the font set, so it is copied into files before the set is
                // destroyed.
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    files.emplace_back(reinterpret_cast<char*>(file));
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    FcFini();
    return files;
}

// The Debian package that installed the file (usr-merged systems list either spelling).
std::string packageOf(const fs::path& file) {
    std::error_code ignored;
    std::vector<std::string> candidates = {file.string(), fs::canonical(file, ignored).string()};
    // The loop walks a copy because push_back may reallocate candidates. Each path gains its other
    // spelling: /usr/lib/libz.so.1 adds /lib/libz.so.1, and the reverse.
    for (const std::string& candidate : std::vector(candidates)) {
        if (candidate.starts_with("/usr/"))
            candidates.push_back(candidate.substr(4));
        else
            candidates.push_back("/usr" + candidate);
    }
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        std::optional<std::string> owner = commandOutput({"dpkg", "-S", candidate}, false);
        if (!owner) continue;
        // For "zlib1g:amd64: /lib/libz.so.1" the first cut leaves zlib1g:amd64 and the second
        // drops the architecture, leaving zlib1g, the form used for the folder under
        // /usr/share/doc.
        std::string package = owner->substr(0, owner->find(": "));
        return package.substr(0, package.find(':'));
    }
    return {};
}

// The licence names a machine-readable copyright file gives, in order, each once.
std::string licenceNames(const fs::path& copyright) {
    std::ifstream in(copyright);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("License:")) continue;
        std::string name = line.substr(8);
        // A line with nothing after the colon is erased whole here and then skipped. Fields
        // GPL-2+, MIT, GPL-2+ give "GPL-2+, MIT".
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "see the copyright file" : text;
}

// copy_file follows symbolic links, so a library found through a link arrives in lib/ as a regular
// file under the name the loader asks for.
bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return fail("cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
    return true;
}

// Also used for executables, hence the binary mode. Closing before the test flushes the buffer, so
// a full disk is reported too.
bool writeTextFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) return fail("cannot write " + path.string());
    return true;
}

// One line of the README per bundled file, its package's copyright file copied into licences/.
struct LicenceList {
    fs::path directory;
    // README text gathered so far. writeBundle takes it after the libraries and starts it afresh
    // for the fonts.
    std::string lines;
    std::set<std::string> copied;

    bool add(const std::string& bundled, const fs::path& source) {
        const std::string package = packageOf(source);
        std::string licences = "not from a Debian package: check its licence yourself";
        if (!package.empty()) {
            const fs::path copyright = fs::path("/usr/share/doc") / package / "copyright";
            std::error_code missing;
            if (fs::exists(copyright, missing)) {
                if (copied.insert(package).second && !copyFile(copyright, directory / "licences" / package))
                    return false;
                licences = licenceNames(copyright) + " (licences/" + package + ")";
            }
        }
        lines += "  " + bundled + "\n      " + (package.empty() ? "" : package + ": ") + licences + "\n";
        return true;
    }
};

// A library with a search path of its own (libpulse's private folder) ignores the game's, so
// its own is made the bundle's lib/ too.
bool keepSearchInBundle(const fs::path& library) {
    std::optional<std::string> own = commandOutput({"patchelf", "--print-rpath", library.string()});
    if (!own) return fail("patchelf could not read " + library.string());
    // A library with no path of its own is left alone, since the game's DT_RPATH serves it. For a
    // library, $ORIGIN means its own folder, which is lib/.
    if (own->find_first_not_of(" \n") == std::string::npos) return true;
    if (!commandOutput({"patchelf", "--set-rpath", "$ORIGIN", library.string()}))
        return fail("patchelf could not set the library path of " + library.string());
    return true;
}

// The runtime, its library search path set to the bundle's lib/, with the module appended.
bool writeGame(std::span<const uint8_t> runtime, std::span<const uint8_t> module, const fs::path& game) {
    // patchelf edits a file in place, so the runtime goes to a temporary file beside the game.
    // Patching comes before packModule, so patchelf handles the plain runtime without the module.
    const fs::path unpacked = game.string() + ".runtime";
    if (!writeTextFile(unpacked, std::string(runtime.begin(), runtime.end()))) return false;
    // DT_RPATH, unlike DT_RUNPATH, also serves the libraries' own dependencies and dlopen.
    const bool patched =
        commandOutput({"patchelf", "--force-rpath", "--set-rpath", "$ORIGIN/lib", unpacked.string()}).has_value();
    std::string error;
    auto bytes = patched ? readWholeFile(unpacked.string(), &error) : std::nullopt;
    std::error_code ignored;
    // Removed before the failure checks, so the temporary file does not stay behind when patching
    // or reading fails. The patch check comes first because bytes is also empty then, with no
    // error text.
    fs::remove(unpacked, ignored);
    if (!patched) return fail("patchelf could not set the game's library path (is patchelf installed?)");
    if (!bytes) return fail(unpacked.string() + ": " + error);
    std::vector<uint8_t> packed = packModule(*bytes, module);
    if (!writeTextFile(game, std::string(packed.begin(), packed.end()))) return false;
    // A file stream creates files without execute permission, so it is granted here.
    fs::permissions(game, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return true;
}

// Both line arguments come from LicenceList already indented and ending in a newline.
std::string readme(const BundleRequest& request, const std::string& libraryLines, const std::string& fontLines) {
    return request.gameName +
           " - a game made with the Vexil runtime\n\n"
           "Run ./" +
           request.gameName +
           ". Beyond what every Linux desktop has (the C library, OpenGL or EGL with the\n"
           "graphics drivers, and the X11 or Wayland client libraries), everything it needs is in this\n"
           "folder: lib/ holds the shared libraries, fonts/ the fonts, licences/ the copyright file of\n"
           "each one's Debian package.\n\n" +
           (request.withMovies ? "Movies play (FFmpeg is in lib/).\n\n"
                               : "Movies are left out: FFmpeg is not in lib/, and the game opens none.\n\n") +
           "Bundled libraries (file, Debian package: licences):\n" + libraryLines + "\nBundled fonts:\n" + fontLines;
}

}  // namespace

// Stops at the first failure and leaves whatever has been written so far in the folder.
bool writeBundle(std::span<const uint8_t> runtime, std::span<const uint8_t> module, const BundleRequest& request) {
    const fs::path directory = request.directory;
    std::error_code error;
    for (const char* sub : {"lib", "fonts", "licences"}) fs::create_directories(directory / sub, error);
    if (error) return fail("cannot make " + (directory / "lib").string() + ": " + error.message());

    const fs::path game = directory / request.gameName;
    if (!writeGame(runtime, module, game)) return false;

    // Keyed by library name, so each is bundled once, and the README lists them in sorted order.
    std::map<std::string, std::string> libraries;
    if (!addNeededLibraries(game.string(), libraries)) return false;
    if (request.withMovies) {
        // ldd shows only linked libraries, not ones opened at run time, so FFmpeg's are looked up
        // by name and their own dependencies added.
        for (const std::string& name : graphics::ffmpegLibraryNames()) {
            const std::string path = installedLibrary(name);
            if (path.empty()) return fail("--with-movies needs " + name + ", which is not installed");
            libraries.emplace(name, path);
            if (!addNeededLibraries(path, libraries)) return false;
        }
    }
    LicenceList licences{directory, {}, {}};
    // The order matters: keepSearchInBundle patches the copy in lib/, never the system's file,
    // while the licence lookup needs the original path that dpkg knows.
    for (const auto& [name, path] : libraries)
        if (!copyFile(path, directory / "lib" / name) || !keepSearchInBundle(directory / "lib" / name) ||
            !licences.add("lib/" + name, path))
            return false;
    const std::string libraryLines = std::move(licences.lines);
    // A moved-from string has an unspecified value, so it is cleared before the font lines are
    // added.
    licences.lines.clear();

    for (const std::string& font : bundledFontFiles()) {
        const std::string name = fs::path(font).filename().string();
        if (!copyFile(font, directory / "fonts" / name) || !licences.add("fonts/" + name, font)) return false;
    }
    if (!writeTextFile(directory / "fonts" / "fonts.conf", kFontsConf)) return false;

    if (!request.dataDirectory.empty()) {
        // The game's data is merged into the bundle's root and replaces files of the same path.
        // The README is written afterwards, so it wins over one in the data.
        fs::copy(request.dataDirectory, directory, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
        if (error) return fail("cannot copy " + request.dataDirectory + ": " + error.message());
    }
    return writeTextFile(directory / "README", readme(request, libraryLines, licences.lines));
}

}  // namespace vexil
