// The interface through which the runtime reports what the program does to a debugging host.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexil {

class Debugger {
public:
    virtual ~Debugger() = default;
    virtual void debugRun() = 0;
    virtual void debugStop() = 0;
    virtual void debugStmt(int32_t position, int32_t file) = 0;
    virtual void debugEnter(int32_t frame, int32_t function, int32_t file) = 0;
    virtual void debugLeave() = 0;
    virtual void debugLog(std::string_view text) = 0;
    virtual void debugMsg(std::string_view text, bool serious) = 0;
    virtual void debugSys(int32_t value) = 0;
};

// Used when a program runs without a debugging host: a stop ends the program, serious
// messages appear in the "Error!" message box.
class DefaultDebugger final : public Debugger {
public:
    static DefaultDebugger& instance();
    void debugRun() override {}
    void debugStop() override;
    void debugStmt(int32_t, int32_t) override {}
    void debugEnter(int32_t, int32_t, int32_t) override {}
    void debugLeave() override {}
    void debugLog(std::string_view) override {}
    void debugMsg(std::string_view text, bool serious) override;
    void debugSys(int32_t) override {}
};

}  // namespace vexil
