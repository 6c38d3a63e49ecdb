// Modal message boxes; without a display they become one line on standard error.
#pragma once

#include <string_view>

#include "sys/VideoDriver.h"

namespace vexil::sys {

// A box with an OK button; returns when the user closes it.
void showMessageBox(std::string_view caption, std::string_view text);

// A warning box with OK and Cancel; true only when the user chose OK. Without a display the
// text goes to standard error and the answer is Cancel. The environment variable
// VEXIL_MESSAGE_BOX_ANSWER ("ok" or "cancel") answers every such box without showing it.
bool askOkCancel(std::string_view caption, std::string_view text);

// The caption the system gives a box that names none.
inline constexpr std::string_view kDefaultCaption = "Error";

}  // namespace vexil::sys
