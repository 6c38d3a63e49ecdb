// Starting other programs and opening documents, without a shell: a command text is split
// into a file and its parameters, and nothing in it is ever interpreted as another command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::sys {

struct LaunchCommand {
    std::string file;
    std::string parameters;  // trimmed; empty for none
    bool operator==(const LaunchCommand&) const = default;
};

// A command text as the program wrote it: a leading double-quoted file name, or the text up to
// the first space; the parameters are the rest. Nothing for an empty text.
std::optional<LaunchCommand> splitLaunchCommand(std::string_view command);

// Parameters as separate arguments: split at spaces and tabs, double quotes group (and are
// removed), as a program on the original platform would parse its command line.
std::vector<std::string> splitParameters(std::string_view parameters);

// The argument vector that starts `command`: the file itself when it is an executable program
// (a path to one, or a name found on PATH), else the desktop's opener with the file (documents,
// folders, web addresses). The first entry is the program to run.
std::vector<std::string> launchArguments(const LaunchCommand& command);

// Starts the program of `arguments` in the background; false when it could not be started.
bool spawnDetached(const std::vector<std::string>& arguments);

}  // namespace vexil::sys
