// Times the phases of a benchmark program module: the program runs in a forked child, and its
// statements 1 to N mark the moments between phases.
#pragma once

#include <filesystem>
#include <vector>

#include "guest/GuestCpu.h"

namespace vexil::bench {

// The moments (seconds on the steady clock) of statements 1 to `phases` of the module, run with
// the given SDL video driver, in `folder` when one is given, on the given CPU backend (the
// calling process must not have made its runtime CPU yet). Throws when the program does not
// reach its last statement.
std::vector<double> timeProgramPhases(const char* moduleFile, int phases, const char* videoDriver,
                                      const std::filesystem::path& folder = {},
                                      guest::CpuChoice backend = guest::CpuChoice::Auto);

}  // namespace vexil::bench
