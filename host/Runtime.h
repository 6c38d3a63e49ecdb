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
// The backend the CPU is made with: what was set before its first use, else the setting
// VEXIL_CPU ("auto", "native", "emulated"), else auto.
void setCpuChoice(guest::CpuChoice choice);
inline guest::GuestMemory& memory() { return cpu().memory(); }

// True while the running program was given a real debugger.
bool debugMode();
void setDebugMode(bool on);

// The linked program's code base; 0 before linking.
guest::GuestAddr codeBase();
void setCodeBase(guest::GuestAddr base);

// The program file being run (a packed executable, a Windows executable or a module image);
// empty when not known, and the runtime's own executable stands for it.
const std::string& programFile();
void setProgramFile(std::string path);
// Its folder, where CallDLL looks first; "" when unknown.
std::string programDirectory();

}  // namespace runtime
}  // namespace vexil
