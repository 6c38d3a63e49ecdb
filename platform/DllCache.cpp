/*
 * Finds shared libraries by Windows-style names and calls functions in them. A call goes through
 * load, which tries the paths from candidates in order and keeps the first one that opens; the
 * function's address is then looked up once and stored with its library. Both maps use the names
 * exactly as given, so another spelling of the same library gets an entry of its own.
 */
#include "platform/DllCache.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>

#include "sys/WindowsPaths.h"

namespace vexil {

DllCache::DllCache(std::string programDirectory) : programDirectory_(std::move(programDirectory)) {}

DllCache::~DllCache() {
    // dlopen counts its opens, so two entries that name the same file each have one dlclose to
    // make.
    for (auto& [name, library] : libraries_) dlclose(library.handle);
}

std::vector<std::string> DllCache::candidates(std::string_view library) const {
    std::string name(library);
    // With separators unified, "plug\a.dll" splits into the folder "plug/" and the file "a.dll".
    std::replace(name.begin(), name.end(), '\\', '/');
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string file = name.substr(folder.size());
    if (file.empty()) return {};

    std::vector<std::string> files;
    size_t dot = file.rfind('.');
    // "Sound.DLL" and "Sound" both give "Sound.so" and "libSound.so"; a name with another
    // extension is tried unchanged.
    if (dot == std::string::npos || strcasecmp(file.c_str() + dot, ".dll") == 0) {
        std::string stem = file.substr(0, dot);
        files = {stem + ".so", "lib" + stem + ".so"};
    } else {
        files = {file};
    }

    std::vector<std::string> paths;
    if (!folder.empty() && folder.front() == '/') {
        for (const std::string& each : files) paths.push_back(sys::resolvePath(folder + each));
        return paths;
    }
    if (!programDirectory_.empty()) {
        for (const std::string& each : files)
            paths.push_back(sys::resolvePath(programDirectory_ + "/" + folder + each));
    }
    // A bare name is looked up on the system's search path.
    if (folder.empty()) paths.insert(paths.end(), files.begin(), files.end());
    return paths;
}

DllCache::Library* DllCache::load(std::string_view name) {
    if (auto found = libraries_.find(name); found != libraries_.end()) return &found->second;
    for (const std::string& path : candidates(name)) {
        // RTLD_NOW makes a library with unresolved symbols fail here, where the next candidate can
        // still be tried, rather than in the middle of a call.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            // Map entries don't move when others are added, so the returned pointer stays valid
            // until the cache is destroyed.
            return &libraries_.emplace(std::string(name), Library{handle, {}}).first->second;
        }
    }
    return nullptr;
}

int32_t DllCache::call(std::string_view libraryName, std::string_view functionName, void* in, int32_t inSize, void* out,
                       int32_t outSize) {
    Library* library = load(libraryName);
    if (!library) return 0;
    auto found = library->functions.find(functionName);
    if (found == library->functions.end()) {
        // The name is copied into a string because dlsym needs a terminating null, which a
        // string_view does not promise.
        void* address = dlsym(library->handle, std::string(functionName).c_str());
        if (!address) return 0;
        found = library->functions.emplace(std::string(functionName), reinterpret_cast<Function>(address)).first;
    }
    return found->second(in, inSize, out, outSize);
}

}  // namespace vexil
