// Which SDL video driver a run uses. SDL left to itself probes every driver it knows, and the
// Wayland one makes libwayland print an error on any machine without a Wayland session; a
// DISPLAY that cannot be reached would give a run nobody sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexil::sys {

// The drivers to try in order, from the environment: SDL_VIDEODRIVER when set (empty list:
// SDL reads it itself), Wayland when WAYLAND_DISPLAY names a display, X11 when DISPLAY does;
// nothing more, so that no display means no probing.
std::vector<std::string> displayVideoDrivers();

// Called when none of the display drivers started although the environment names a display
// or a driver: warns once on standard error, with SDL's reason, and makes `headless()` true
// for the rest of the process.
void displayUnreachable(std::string_view reason);

// True when no display is reachable (no X or Wayland display, an offscreen or dummy video
// driver, or a display that could not be opened).
bool headless();

}  // namespace vexil::sys
