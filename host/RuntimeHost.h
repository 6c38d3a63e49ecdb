// The runtime host: the object a start routine or a debugging host links and runs programs with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "guest/GuestAddress.h"
#include "host/Debugger.h"
#include "host/ExitCodes.h"
#include "host/Registrar.h"

namespace vexil {

constexpr int32_t kRuntimeVersion = 0x000100B2;

class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;

    virtual int32_t version();
    // The next registered symbol text; registers every module's symbols first when the table is
    // empty. After the last one the table is emptied and null returned.
    virtual const char* nextSymbol();
    // The address registered for exactly this text object, or -1.
    virtual int32_t symbolValue(const char* text);
    virtual void startup(void* instance);
    virtual void shutdown();
    // Requests a running program to stop, resume or end; safe from any thread.
    virtual void asyncStop();
    virtual void asyncRun();
    virtual void asyncEnd();
    virtual void checkMem(std::string& output);
    // Runs a linked program until it ends, however it ends.
    virtual void execute(guest::GuestAddr entry, std::string_view argumentText, Debugger* debugger);
    // How the last program run by execute ended.
    ProgramEnd lastEnd() const { return lastEnd_; }

    // Every registration in order, registering first if the table is empty (for tools).
    const std::vector<Registration>& registrations();

private:
    void registerAll();

    void* instance_ = nullptr;
    std::vector<Registration> table_;
    std::unordered_map<const char*, size_t> byText_;
    size_t cursor_ = 0;
    ProgramEnd lastEnd_ = ProgramEnd::Normal;
};

// The process-wide host, created on the first call.
RuntimeHost& runtimeGetRuntime();

}  // namespace vexil
