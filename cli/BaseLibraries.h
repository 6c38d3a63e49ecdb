// The shared libraries every Linux desktop system has of its own and a game bundle leaves out:
// the C library, OpenGL and EGL with the graphics drivers, and the X11 and Wayland client
// libraries. Bundling those would replace the system's drivers or mismatch its display server.
#pragma once

#include <string_view>

namespace vexil {

bool isBaseLibrary(std::string_view soname);

}  // namespace vexil
