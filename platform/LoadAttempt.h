// One command's load of a file. A load that fails logs one warning line in a debug run:
//   warning: LoadImage("images/ship.png") failed: No such file or directory
// with the reason the file system, the decoder or the reader noted (sys/LoadFailure.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexil {

class LoadAttempt {
public:
    // Forgets any reason left from an earlier load.
    LoadAttempt(std::string_view command, std::string_view file);
    // Logs the warning, with `reason` when nothing more precise was noted; returns 0, the
    // result of a failed load.
    int32_t failed(std::string_view reason = "the file cannot be read");

private:
    std::string_view command_, file_;
};

// The warning line for anything else a load command wants a developer to know (an unknown font
// face and the one used instead), in a debug run.
void loadWarning(std::string_view command, std::string_view file, std::string_view text);

}  // namespace vexil
