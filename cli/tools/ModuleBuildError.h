// Raised when an input cannot be turned into a module image.
#pragma once

#include <stdexcept>

namespace vexil {

class ModuleBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vexil
