// How a run of a program ended, and the process exit code that tells it to a script.
#pragma once

namespace vexil {

enum class ProgramEnd {
    Normal,          // the entry returned, End, an end request (Ctrl-C, the close box)
    RuntimeError,    // a command raised a runtime error
    Fault,           // program code faulted (memory access, illegal instruction, divide, stack)
    StartupFailure,  // a runtime module could not start
};

inline constexpr int kExitRuntimeError = 3;
inline constexpr int kExitFault = 4;
inline constexpr int kExitMissingSymbol = 5;  // "Can't find symbol: NAME"
inline constexpr int kExitStartupFailure = 6;
inline constexpr int kExitDamagedModule = -1;  // "Unable to run Vexil Basic module": 255

constexpr int exitCodeOf(ProgramEnd end) {
    switch (end) {
        case ProgramEnd::Normal: return 0;
        case ProgramEnd::RuntimeError: return kExitRuntimeError;
        case ProgramEnd::Fault: return kExitFault;
        case ProgramEnd::StartupFailure: return kExitStartupFailure;
    }
    return 0;
}

}  // namespace vexil
