// The display drivers and their modes as programs see them. With a real display each SDL video
// display is a driver. Full screen keeps the desktop's resolution and scales the picture onto
// it, so a driver offers the classic sizes (640x480, 800x600, 1024x768, 1280x720 ... 3840x2160)
// that fit the desktop and the desktop's own size; with VEXIL_FULLSCREEN=switch it offers the
// screen's own modes. Every size comes at 16, 24 and 32 bits (surfaces are software, so every
// depth can be shown). Without a display (offscreen or dummy video) there is one driver with a
// fixed list: 640x480, 800x600, 1024x768, 1280x720, 1280x1024 and 1920x1080.
#pragma once

#include <string>
#include <vector>

namespace vexil::graphics {

struct DisplayMode {
    int width = 0, height = 0, depth = 0;
    bool is3D = false;
    bool operator==(const DisplayMode&) const = default;
};

struct DriverInfo {
    std::string description;
    bool has3D = false;  // an OpenGL context can render at 16, 24 and 32 bits
    std::vector<DisplayMode> modes;
};

// Drivers in display order; the first is the primary display. Never empty.
std::vector<DriverInfo> enumerateDrivers(bool openGl);

// The driver's modes for a person to read: "640x480 (16/24/32 bits), 800x600 (16/24/32 bits)".
std::string describeModes(const DriverInfo& driver);

// The depth windowed displays take when none is asked for.
inline constexpr int kDesktopDepth = 32;

}  // namespace vexil::graphics
