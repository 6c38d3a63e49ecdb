/*
 * Builds the list of display drivers and their modes from SDL's video displays, or from a fixed
 * list when that yields nothing. enumerateDrivers chooses a source of sizes for each display, and
 * each source passes its sizes through addResolution, which expands a size into depths and drops
 * repeats. describeModes turns a finished list into text by grouping neighbouring entries, so it
 * relies on the depths of one size standing next to each other.
 */
#include "graphics/DisplayModes.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/DisplaySettings.h"

namespace vexil::graphics {
namespace {

// Ascending, because describeModes prints the depths in list order: "16/24/32".
constexpr int kDepths[] = {16, 24, 32};

// Sizes may be passed in twice: SDL can list one size at several refresh rates, and a desktop of
// 1920x1080 is also a classic size. The search keeps the first entry, so the order of first
// appearance stands.
void addResolution(DriverInfo& driver, int width, int height) {
    for (int depth : kDepths) {
        DisplayMode mode{width, height, depth, driver.has3D};
        if (std::find(driver.modes.begin(), driver.modes.end(), mode) == driver.modes.end()) {
            driver.modes.push_back(mode);
        }
    }
}

// The sizes programs of this kind were written for, smallest first.
constexpr std::pair<int, int> kClassicSizes[] = {
    {640, 480},  {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 1024}, {1366, 768},  {1440, 900},
    {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160}};

DriverInfo headlessDriver(bool openGl) {
    DriverInfo driver{"Headless display", openGl, {}};
    const std::pair<int, int> sizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    for (auto [width, height] : sizes) addResolution(driver, width, height);
    return driver;
}

// The screen's own modes, for full screen that switches modes.
void addScreenModes(DriverInfo& driver, int display) {
    // SDL gives a negative count on failure, so the loop then adds nothing and the driver's modes
    // stay empty.
    for (int index = 0; index < SDL_GetNumDisplayModes(display); ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, index, &mode) == 0) addResolution(driver, mode.w, mode.h);
    }
}

// Full screen scaled onto the desktop: every classic size the desktop holds, then its own.
void addScaledModes(DriverInfo& driver, const SDL_DisplayMode& desktop) {
    // Both sides must fit: a 1366x768 desktop takes 1280x720 but not 1280x800, whose height is too
    // large.
    for (auto [width, height] : kClassicSizes)
        if (width <= desktop.w && height <= desktop.h) addResolution(driver, width, height);
    addResolution(driver, desktop.w, desktop.h);
}

// SDL names no driver until its video part is initialised; that counts as having no display.
bool hasRealDisplay() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name && std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0;
}

}  // namespace

std::string describeModes(const DriverInfo& driver) {
    std::string text;
    for (size_t first = 0; first < driver.modes.size();) {
        const DisplayMode& mode = driver.modes[first];
        std::string depths;
        size_t next = first;
        // The entry at `first` always matches itself, so `next` moves at least one place and the
        // outer loop ends.
        for (; next < driver.modes.size() && driver.modes[next].width == mode.width &&
               driver.modes[next].height == mode.height;
             ++next) {
            if (!depths.empty()) depths += '/';
            depths += std::to_string(driver.modes[next].depth);
        }
        if (!text.empty()) text += ", ";
        text += std::to_string(mode.width) + "x" + std::to_string(mode.height) + " (" + depths + " bits)";
        first = next;
    }
    return text;
}

std::vector<DriverInfo> enumerateDrivers(bool openGl) {
    std::vector<DriverInfo> drivers;
    if (hasRealDisplay()) {
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
            const char* name = SDL_GetDisplayName(display);
            DriverInfo driver{name ? name : "Display", openGl, {}};
            SDL_DisplayMode desktop;
            const bool haveDesktop = SDL_GetDesktopDisplayMode(display, &desktop) == 0;
            if (fullScreenKind() == FullScreenKind::ModeSwitch) {
                addScreenModes(driver, display);
                // `desktop` is filled only when SDL's call succeeded, so each use of it depends on
                // haveDesktop.
                if (driver.modes.empty() && haveDesktop) addResolution(driver, desktop.w, desktop.h);
            } else if (haveDesktop) {
                addScaledModes(driver, desktop);
            }
            // A display that gave no mode is left out, and the drivers after it move up a place.
            if (!driver.modes.empty()) drivers.push_back(std::move(driver));
        }
    }
    // Reached without a real display and also when no real display gave a mode; this keeps the
    // result from being empty.
    if (drivers.empty()) drivers.push_back(headlessDriver(openGl));
    return drivers;
}

}  // namespace vexil::graphics
