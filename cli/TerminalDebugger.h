// A debugger that prints the program's events: log lines on standard output, the rest on
// standard error.
#pragma once

#include "host/Debugger.h"

namespace vexil {

class TerminalDebugger final : public Debugger {
public:
    void debugRun() override;
    void debugStop() override;
    void debugStmt(int32_t position, int32_t file) override;
    void debugEnter(int32_t frame, int32_t function, int32_t file) override;
    void debugLeave() override;
    void debugLog(std::string_view text) override;
    void debugMsg(std::string_view text, bool serious) override;
    void debugSys(int32_t value) override;
    // The first event of a debug run: "cpu native" or "cpu emulated", where program code runs.
    void announceCpu(std::string_view backend);
};

}  // namespace vexil
