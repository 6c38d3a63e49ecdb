/*
 * Decides from the environment whether a run can have a window and which SDL drivers to try for
 * it. When the drivers from displayVideoDrivers have failed, displayUnreachable sets a flag that
 * headless() checks before it looks at the environment. A variable set to the empty string counts
 * as unset.
 */
#include "sys/VideoDriver.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vexil::sys {
namespace {

std::atomic<bool> unreachable{false};

const char* environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::vector<std::string> displayVideoDrivers() {
    if (environmentValue("SDL_VIDEODRIVER")) return {};
    std::vector<std::string> drivers;
    if (environmentValue("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    if (environmentValue("DISPLAY")) drivers.push_back("x11");
    return drivers;
}

void displayUnreachable(std::string_view reason) {
    // The exchange lets one caller through, even when several threads report at once.
    if (unreachable.exchange(true)) return;
    std::string what;
    if (const char* driver = environmentValue("SDL_VIDEODRIVER"))
        what = std::string("the video driver ") + driver + " did not start";
    else if (const char* display = environmentValue("WAYLAND_DISPLAY"))
        what = std::string("cannot open the display ") + display;
    else
        what =
            std::string("cannot open the display ") + (environmentValue("DISPLAY") ? environmentValue("DISPLAY") : "");
    if (!reason.empty()) what += " (" + std::string(reason) + ")";
    std::fprintf(stderr, "vexil: warning: %s; running without a window\n", what.c_str());
    std::fflush(stderr);
}

bool headless() {
    if (unreachable.load()) return true;
    // A named driver decides alone: any but these two counts as a display, even with DISPLAY and
    // WAYLAND_DISPLAY unset.
    if (const char* driver = environmentValue("SDL_VIDEODRIVER"))
        return std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy";
    return !environmentValue("DISPLAY") && !environmentValue("WAYLAND_DISPLAY");
}

}  // namespace vexil::sys
