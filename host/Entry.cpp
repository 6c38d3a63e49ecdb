/*
 * Takes a program from module bytes to process exit code: the runtime starts, the linker yields an
 * entry address, and the host executes it. A link failure ends the run before any program code,
 * with a message box and the failure's own exit code.
 */
#include "host/Entry.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/Execute.h"
#include "host/Linker.h"
#include "host/RuntimeHost.h"
#include "sys/MessageBox.h"

namespace vexil {
namespace {

// The box names the first; standard error gets them all.
void reportMissingSymbols(const std::vector<std::string>& names) {
    std::string line = "vexil: the runtime lacks " + std::to_string(names.size()) + " symbols the module uses:";
    for (const std::string& name : names) line += " " + name;
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

int runModule(std::optional<std::span<const uint8_t>> module, std::string_view commandLine, Debugger* debugger) {
    RuntimeHost& host = runtimeGetRuntime();
    host.startup(nullptr);
    guest::GuestAddr entry;
    try {
        entry = linkModule(host, module);
    } catch (const LinkFailure& failure) {
        sys::showMessageBox(sys::kDefaultCaption, failure.message);
        // A single missing name needs no list, since the box already shows it.
        if (failure.missing.size() > 1) reportMissingSymbols(failure.missing);
        return failure.exitCode;
    }
    host.execute(entry, argumentTextFromCommandLine(commandLine), debugger);
    host.shutdown();
    // Read after shutdown, so lastEnd has to survive it.
    return exitCodeOf(host.lastEnd());
}

}  // namespace vexil
