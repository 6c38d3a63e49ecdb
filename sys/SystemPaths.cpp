/*
 * Asks std::filesystem for the program's own path and the temporary folder, turning a reported
 * error into an empty string instead of an exception.
 */
#include "sys/SystemPaths.h"

#include <filesystem>

namespace vexil::sys {

std::string executablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string temporaryDirectory() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::temp_directory_path(error);
    return error ? std::string() : path.string();
}

}  // namespace vexil::sys
