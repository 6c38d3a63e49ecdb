// Folders the system names for a program.
#pragma once

#include <string>

namespace vexil::sys {

// The full path of the running executable; empty when it can't be read.
std::string executablePath();

// The temporary-files folder ($TMPDIR, else /tmp); empty when there is none.
std::string temporaryDirectory();

}  // namespace vexil::sys
