/*
 * Builds the driver list from SDL's displays, or from a fixed headless one. Each resolution found
 * is expanded into three depths that carry the driver's 3D flag, and the fallbacks run from listed
 * modes to desktop mode to headless driver. SDL video must be initialised first for real displays
 * to be seen.
 */
#include "graphics/DisplayModes.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vexil::graphics {
namespace {

constexpr int kDepths[] = {16, 24, 32};

void addResolution(DriverInfo& driver, int width, int height) {
    for (int depth : kDepths) {
        DisplayMode mode{width, height, depth, driver.has3D};
        // SDL can list one size several times, for instance once per refresh rate, so repeats are
        // dropped.
        if (std::find(driver.modes.begin(), driver.modes.end(), mode) == driver.modes.end()) {
            driver.modes.push_back(mode);
        }
    }
}

DriverInfo headlessDriver(bool openGl) {
    DriverInfo driver{"Headless display", openGl, {}};
    const std::pair<int, int> sizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    for (auto [width, height] : sizes) addResolution(driver, width, height);
    return driver;
}

bool hasRealDisplay() {
    // The name is null while SDL video is not initialised, which counts as no real display.
    const char* name = SDL_GetCurrentVideoDriver();
    return name && std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0;
}

}  // namespace

std::vector<DriverInfo> enumerateDrivers(bool openGl) {
    std::vector<DriverInfo> drivers;
    if (hasRealDisplay()) {
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
            const char* name = SDL_GetDisplayName(display);
            DriverInfo driver{name ? name : "Display", openGl, {}};
            for (int index = 0; index < SDL_GetNumDisplayModes(display); ++index) {
                SDL_DisplayMode mode;
                if (SDL_GetDisplayMode(display, index, &mode) == 0) addResolution(driver, mode.w, mode.h);
            }
            SDL_DisplayMode desktop;
            // The desktop size stands in only when no listed mode could be read; a display that
            // yields neither is left out.
            if (driver.modes.empty() && SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
                addResolution(driver, desktop.w, desktop.h);
            }
            if (!driver.modes.empty()) drivers.push_back(std::move(driver));
        }
    }
    // Keeps the promise of a non-empty list, which currentDriver depends on.
    if (drivers.empty()) drivers.push_back(headlessDriver(openGl));
    return drivers;
}

}  // namespace vexil::graphics
