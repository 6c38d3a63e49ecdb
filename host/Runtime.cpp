/*
 * Holds the process-wide state in file-local variables behind plain accessors; the setters do no
 * locking.
 */
#include "host/Runtime.h"

namespace vexil::runtime {
namespace {
bool debugModeFlag = false;
guest::GuestAddr linkedCodeBase = 0;
std::string runningProgramFile;
}  // namespace

guest::GuestCpu& cpu() {
    // A function-local static is built on the first call, so it does not depend on initialization
    // order across files.
    static guest::GuestCpu processCpu;
    return processCpu;
}

bool debugMode() { return debugModeFlag; }
void setDebugMode(bool on) { debugModeFlag = on; }

guest::GuestAddr codeBase() { return linkedCodeBase; }
void setCodeBase(guest::GuestAddr base) { linkedCodeBase = base; }

const std::string& programFile() { return runningProgramFile; }
void setProgramFile(std::string path) { runningProgramFile = std::move(path); }
std::string programDirectory() {
    // "games/a.exe" gives "games"; "/a.exe" gives "", the same as a path without a slash.
    size_t slash = runningProgramFile.find_last_of('/');
    return slash == std::string::npos ? std::string() : runningProgramFile.substr(0, slash);
}

}  // namespace vexil::runtime
