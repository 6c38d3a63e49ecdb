/*
 * Reads the display settings from the environment anew on each call, so nothing is cached; an
 * unrecognised value selects the default.
 */
#include "platform/DisplaySettings.h"

#include <cstdlib>
#include <string_view>

namespace vexil {
namespace {

// An unset variable becomes empty text, because a string_view can't be built from null.
std::string_view setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

FullScreenKind fullScreenKind() {
    return setting("VEXIL_FULLSCREEN") == "switch" ? FullScreenKind::ModeSwitch : FullScreenKind::Desktop;
}

ScaleFilter scaleFilter() {
    std::string_view value = setting("VEXIL_SCALE_FILTER");
    if (value == "nearest") return ScaleFilter::Nearest;
    if (value == "linear") return ScaleFilter::Linear;
    return ScaleFilter::Automatic;
}

}  // namespace vexil
