// What compiler writers get from the registry: every signature, as text, JSON or a C header.
#pragma once

#include <string>
#include <vector>

#include "host/Registrar.h"

namespace vexil {

std::string symbolsAsText(const std::vector<Registration>& registrations);
std::string symbolsAsJson(const std::vector<Registration>& registrations);
// A C header declaring every symbol by its linker name, for programs built with gcc -m32.
std::string symbolsAsCHeader(const std::vector<Registration>& registrations);

}  // namespace vexil
