// Process-wide state of the running program that commands reach.
#pragma once

#include <string>

#include "guest/GuestAddress.h"
#include "guest/GuestCpu.h"

namespace vexil {

class AppWindow;

namespace runtime {

// The CPU and guest memory, created on first use and kept until the process exits.
guest::GuestCpu& cpu();
inline guest::GuestMemory& memory() { return cpu().memory(); }

// True while the running program was given a real debugger.
bool debugMode();
void setDebugMode(bool on);

// The linked program's code base; 0 before linking.
guest::GuestAddr codeBase();
void setCodeBase(guest::GuestAddr base);

// The folder of the program being run, where CallDLL looks first; "" when unknown.
const std::string& programDirectory();
void setProgramDirectory(std::string directory);

}  // namespace runtime
}  // namespace vexil
