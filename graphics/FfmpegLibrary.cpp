/*
 * Opens FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * The first call of ffmpeg() runs load(), which opens each library by name and then looks up every
 * function in the header's list. Callers get either the complete table or null, and the outcome is
 * kept for the rest of the process.
 */
#include "graphics/FfmpegLibrary.h"
#include "graphics/FfmpegNames.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/Runtime.h"

namespace vexil::graphics {
namespace {

// Two macros are needed because # doesn't expand its operand: VEXIL_SONAME expands the version
// macro first, so a major of 58 gives "libavutil.so.58" and not the macro's name.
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
    std::vector<void*> handles;
    for (const std::string& name : ffmpegLibraryNames()) {
        // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load and
        // not a later call. RTLD_LOCAL keeps them out of the global scope, which is why lookUp
        // goes through the handles.
        handles.push_back(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (!handles.back()) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* error = dlerror();
            warn(error ? error : name);
            return nullptr;
        }
    }
    // Static, since the returned pointer must outlive this call.
    static FfmpegLibrary library;
    auto lookUp = [&](const char* name) -> void* {
        for (void* handle : handles)
            if (void* symbol = dlsym(handle, name)) return symbol;
        return nullptr;
    };
    bool complete = true;
// A missing function doesn't end the pass, so a debug run names each one before null is returned.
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

const std::vector<std::string>& ffmpegLibraryNames() {
    static const std::vector<std::string> names(std::begin(kLibraries), std::end(kLibraries));
    return names;
}

const FfmpegLibrary* ffmpeg() {
    // The static's initialisation runs load() once, even if several threads make the first call
    // together.
    static const FfmpegLibrary* library = load();
    return library;
}

}  // namespace vexil::graphics
