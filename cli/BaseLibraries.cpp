#include "cli/BaseLibraries.h"

namespace vexil {

bool isBaseLibrary(std::string_view soname) {
    constexpr std::string_view kBasePrefixes[] = {
        // the C library
        "ld-linux", "linux-vdso", "libc.so", "libm.so", "libmvec.so", "libpthread.so", "libdl.so", "librt.so",
        "libresolv.so", "libutil.so", "libanl.so", "libnss_",
        // OpenGL, EGL, GLES, Vulkan and the drivers under them
        "libGL", "libEGL", "libOpenGL.so", "libgbm.so", "libdrm", "libvulkan.so",
        // X11 and Wayland clients
        "libX", "libxcb", "libxshmfence.so", "libwayland-", "libxkbcommon"};
    for (std::string_view prefix : kBasePrefixes)
        if (soname.starts_with(prefix)) return true;
    return false;
}

}  // namespace vexil
