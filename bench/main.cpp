// vexil_bench: call cost, guest loops against native ones, start-up time and string commands.
#include <benchmark/benchmark.h>

#include "bench/Figures.h"

// Runs the benchmarks through runBenchmarks, passing a table that pairs them up for comparison.
// Each row holds a label, two benchmark names and a number. The names are plain strings that have
// to match the registered ones: "StringMid/Command" and "StringMid/StdString", for example, are
// registered in bench/StringCommandsBench.cpp, so a rename there needs the same change here.
int main(int argc, char** argv) {
    // Rows may share a benchmark: IntLoop/Native is the second name both for the 64-bit copy row
    // and for the stack sink row, so changing that loop moves both.
    return vexil::bench::runBenchmarks(
        argc, argv,
        {
            {"call: runtime stub / bare", "CallCost/RuntimeStub", "CallCost/BareHook", 0},
            {"native call: runtime stub / bare mode switch", "CallCost/NativeStub", "CallCost/BareModeSwitch", 1.5},
            {"native CPU int loop / 32-bit process", "IntLoop/NativeCpu", "IntLoop/Native32", 1.1},
            {"native CPU global-sink loop / 32-bit", "IntLoopGlobalSink/NativeCpu", "IntLoopGlobalSink/Native32", 1.1},
            {"native CPU float loop / 32-bit", "FloatLoop/NativeCpu", "FloatLoop/Native32", 1.1},
            {"native CPU int loop / 64-bit copy", "IntLoop/NativeCpu", "IntLoop/Native", 0},
            {"int loop, stack sink", "IntLoop/Guest", "IntLoop/Native", 5.0},
            {"int loop, register sink", "IntLoopRegisterSink/Guest", "IntLoopRegisterSink/Native", 6.0},
            {"int loop, global sink", "IntLoopGlobalSink/Guest", "IntLoopGlobalSink/Native", 5.0},
            {"float loop: guest / native", "FloatLoop/Guest", "FloatLoop/Native", 20.0},
            {"vexil run (empty program) / /bin/true", "Startup/ProcessToExit", "Startup/TrueToExit", 0},
            {"vexil --help / /bin/true", "Startup/HelpToExit", "Startup/TrueToExit", 0},
            {"Mid: command / std::string", "StringMid/Command", "StringMid/StdString", 0},
            {"Instr: command / std::string", "StringInstr/Command", "StringInstr/StdString", 0},
            {"Replace: command / std::string", "StringReplace/Command", "StringReplace/StdString", 0},
        });
}
