#include "graphics/FfmpegLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "host/Runtime.h"

namespace vexil::graphics {
namespace {

#define VEXIL_STRINGIFY(value) #value
#define VEXIL_SONAME(library, major) "lib" library ".so." VEXIL_STRINGIFY(major)

// Dependencies first, so a missing one is named as itself.
constexpr const char* kLibraries[] = {
    VEXIL_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),     VEXIL_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    VEXIL_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),   VEXIL_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    VEXIL_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

#undef VEXIL_SONAME
#undef VEXIL_STRINGIFY

void warn(const std::string& problem) {
    if (!runtime::debugMode()) return;
    std::fprintf(stderr, "vexil: warning: movies are not available: %s\n", problem.c_str());
    std::fflush(stderr);
}

// The libraries stay loaded until the process ends, as linked ones would.
const FfmpegLibrary* load() {
    void* handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i) {
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* error = dlerror();
            warn(error ? error : kLibraries[i]);
            return nullptr;
        }
    }
    static FfmpegLibrary library;
    auto lookUp = [&](const char* name) -> void* {
        for (void* handle : handles)
            if (void* symbol = dlsym(handle, name)) return symbol;
        return nullptr;
    };
    bool complete = true;
#define VEXIL_FFMPEG_LOOK_UP(name)                                          \
    library.name = reinterpret_cast<decltype(library.name)>(lookUp(#name)); \
    if (!library.name) {                                                    \
        warn(std::string(#name) + " is missing from FFmpeg's libraries");   \
        complete = false;                                                   \
    }
    VEXIL_FFMPEG_FUNCTIONS(VEXIL_FFMPEG_LOOK_UP)
#undef VEXIL_FFMPEG_LOOK_UP
    if (!complete) return nullptr;
    // FFmpeg's messages would land on the program's standard error.
    library.av_log_set_level(AV_LOG_QUIET);
    return &library;
}

}  // namespace

const FfmpegLibrary* ffmpeg() {
    static const FfmpegLibrary* library = load();
    return library;
}

}  // namespace vexil::graphics
