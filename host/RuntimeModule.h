// The runtime modules: each owns a group of commands and the objects it hands to the program.
#pragma once

#include <array>

#include "host/Registrar.h"

namespace vexil {

class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual const char* name() const = 0;
    // Prepares the module for a run; false makes the program not start.
    virtual bool create() { return true; }
    // Registers the module's symbols, in their fixed order.
    virtual void link(Registrar&) {}
    // Frees whatever the program left alive.
    virtual void destroy() {}
};

// Each folder provides its modules.
RuntimeModule& basicModule();
RuntimeModule& mathModule();
RuntimeModule& stringModule();
RuntimeModule& streamModule();
RuntimeModule& socketsModule();
RuntimeModule& filesystemModule();
RuntimeModule& bankModule();
RuntimeModule& graphicsModule();
RuntimeModule& inputModule();
RuntimeModule& audioModule();
RuntimeModule& multiplayModule();
RuntimeModule& vexil3dModule();

constexpr size_t kModuleCount = 12;

// The twelve modules in creation order.
std::array<RuntimeModule*, kModuleCount> runtimeModules();

// The lifecycle and system commands the runtime registers ahead of every module.
void linkRuntimeCommands(Registrar& registrar);

}  // namespace vexil
