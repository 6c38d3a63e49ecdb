/*
 * Starts the runtime host, links the module into guest memory and runs it from the address the
 * linker returns. A link failure ends in a message box and the exit code carried by the failure.
 */
#include "host/Entry.h"

#include "host/Execute.h"
#include "host/Linker.h"
#include "host/RuntimeHost.h"
#include "sys/MessageBox.h"

namespace vexil {

int runModule(std::optional<std::span<const uint8_t>> module, std::string_view commandLine, Debugger* debugger) {
    RuntimeHost& host = runtimeGetRuntime();
    host.startup(nullptr);
    guest::GuestAddr entry;
    try {
        entry = linkModule(host, module);
    } catch (const LinkFailure& failure) {
        sys::showMessageBox(sys::kDefaultCaption, failure.message);
        return failure.exitCode;
    }
    host.execute(entry, argumentTextFromCommandLine(commandLine), debugger);
    host.shutdown();
    return 0;
}

}  // namespace vexil
