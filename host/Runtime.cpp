#include "host/Runtime.h"

namespace vexil::runtime {
namespace {
bool debugModeFlag = false;
guest::GuestAddr linkedCodeBase = 0;

std::string& programFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

guest::GuestCpu& cpu() {
    static guest::GuestCpu processCpu;
    return processCpu;
}

bool debugMode() { return debugModeFlag; }
void setDebugMode(bool on) { debugModeFlag = on; }

guest::GuestAddr codeBase() { return linkedCodeBase; }
void setCodeBase(guest::GuestAddr base) { linkedCodeBase = base; }

const std::string& programDirectory() { return programFolder(); }
void setProgramDirectory(std::string directory) { programFolder() = std::move(directory); }

}  // namespace vexil::runtime
