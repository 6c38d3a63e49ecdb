#include "host/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vexil::runtime {
namespace {
std::optional<guest::CpuChoice> chosenCpu;
bool debugModeFlag = false;
guest::GuestAddr linkedCodeBase = 0;
std::string runningProgramFile;
}  // namespace

void setCpuChoice(guest::CpuChoice choice) { chosenCpu = choice; }

guest::GuestCpu& cpu() {
    static const std::unique_ptr<guest::GuestCpu> processCpu = [] {
        if (!chosenCpu) {
            const char* setting = std::getenv("VEXIL_CPU");
            chosenCpu = setting ? guest::parseCpuChoice(setting) : guest::CpuChoice::Auto;
            if (!chosenCpu) {
                std::fprintf(stderr, "vexil: warning: VEXIL_CPU=%s is none of auto, native, emulated\n", setting);
                chosenCpu = guest::CpuChoice::Auto;
            }
        }
        return guest::createCpu(*chosenCpu);
    }();
    return *processCpu;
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
