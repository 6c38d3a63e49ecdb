#include "host/Runtime.h"

namespace vexil::runtime {
namespace {
bool debugModeFlag = false;
guest::GuestAddr linkedCodeBase = 0;
}  // namespace

guest::GuestCpu& cpu() {
    static guest::GuestCpu processCpu;
    return processCpu;
}

bool debugMode() { return debugModeFlag; }
void setDebugMode(bool on) { debugModeFlag = on; }

guest::GuestAddr codeBase() { return linkedCodeBase; }
void setCodeBase(guest::GuestAddr base) { linkedCodeBase = base; }

}  // namespace vexil::runtime
