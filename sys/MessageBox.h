// Modal message boxes; without a display they become one line on standard error.
#pragma once

#include <string_view>

#include "sys/VideoDriver.h"

namespace vexil::sys {

// The environment variable VEXIL_MESSAGE_BOX_ANSWER ("ok" or "cancel") answers every box
// without showing it; without a display no box is shown either.

// An error box with an OK button; returns when the user closes it. The text always goes to
// standard error too, as "caption: text".
void showMessageBox(std::string_view caption, std::string_view text);

// A warning box with OK and Cancel; true only when the user chose OK. Answered by the
// variable, or without a display, the text goes to standard error; with no display the
// answer is Cancel.
bool askOkCancel(std::string_view caption, std::string_view text);

// The caption the system gives a box that names none.
inline constexpr std::string_view kDefaultCaption = "Error";

}  // namespace vexil::sys
