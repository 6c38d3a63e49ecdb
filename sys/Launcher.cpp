/*
 * Turns a command text into an argument vector and starts it as a child process.
 * splitLaunchCommand separates the file from its parameters, launchArguments decides whether to
 * run that file or hand it to the desktop's opener, and spawnDetached starts the result. The
 * parameters are split and passed on only when the file is a program; the opener gets the file
 * alone.
 */
#include "sys/Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace vexil::sys {
namespace {

constexpr const char* kOpener = "xdg-open";

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    // access alone would accept a folder too, where the execute bit means permission to search it.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!directories.empty()) {
        size_t colon = directories.find(':');
        std::string_view directory = directories.substr(0, colon);
        // The last entry has no colon behind it, so the whole remainder is consumed and the loop
        // ends.
        directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
        if (directory.empty()) continue;  // an empty entry would mean the current folder
        std::string candidate = std::string(directory) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

// Programs written for the original platform separate folders with backslashes.
std::string localPath(const std::string& file) {
    // A backslash is an ordinary character in a file name here, so a file that exists under the
    // exact name keeps it.
    if (file.find('\\') == std::string::npos || exists(file)) return file;
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::optional<LaunchCommand> splitLaunchCommand(std::string_view command) {
    if (command.empty()) return std::nullopt;
    while (!command.empty() && command.front() == ' ') command.remove_prefix(1);
    LaunchCommand split;
    if (!command.empty() && command.front() == '"') {
        size_t closing = command.find('"', 1);
        // Without a closing quote the whole text, opening quote included, becomes the file.
        if (closing == std::string_view::npos) {
            split.file = command;
        } else {
            split.file = command.substr(1, closing - 1);
            split.parameters = trimSpaces(command.substr(closing + 1));
        }
    } else {
        size_t space = command.find(' ');
        split.file = command.substr(0, space);
        if (space != std::string_view::npos) split.parameters = trimSpaces(command.substr(space + 1));
    }
    return split;
}

std::vector<std::string> splitParameters(std::string_view parameters) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false, quoted = false;
    for (char c : parameters) {
        if (c == '"') {
            // A quote starts an argument even with nothing in it, so "" yields an empty one.
            // Inside a word it does not split: a"b c"d gives the single argument ab cd.
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) arguments.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before the next
            // argument.
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

std::vector<std::string> launchArguments(const LaunchCommand& command) {
    std::string file = localPath(command.file);
    std::optional<std::string> program;
    if (file.find('/') != std::string::npos) {
        if (isExecutableFile(file)) program = file;
    } else if (exists(file)) {
        // posix_spawnp searches PATH for a name without a slash, so a program in the current
        // folder needs the "./". A file that exists here but is not executable goes to the opener,
        // without a search on PATH.
        if (isExecutableFile(file)) program = "./" + file;
    } else if (!file.empty()) {
        program = findOnPath(file);
    }
    if (!program) {
        // The opener takes one document, folder or address; a leading dash must not read as an option.
        return {kOpener, file.starts_with('-') ? "./" + file : file};
    }
    std::vector<std::string> arguments{*program};
    for (std::string& parameter : splitParameters(command.parameters)) arguments.push_back(std::move(parameter));
    return arguments;
}

bool spawnDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0].empty()) return false;
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the call; the cast only meets the
    // signature, as posix_spawnp does not modify them.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Someone has to wait for the child or it would stay a zombie after it exits; the detached
    // thread does so while the caller goes on.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace vexil::sys
