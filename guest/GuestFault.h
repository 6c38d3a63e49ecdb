// Faults of program code and of host accesses to guest memory.
#pragma once

#include <stdexcept>

#include "guest/GuestAddress.h"

namespace vexil::guest {

enum class FaultKind {
    AccessViolation,
    IllegalInstruction,
    IntegerDivideByZero,
    StackOverflow,
    Unknown,
    Interrupted,  // not a fault: requestInterrupt without a handler
};

// The message a program sees for a fault.
const char* faultMessage(FaultKind kind);

// Thrown by the accessor layer when the runtime touches guest memory the program does not own.
class GuestAccessError : public std::runtime_error {
public:
    GuestAccessError(GuestAddr address, uint32_t length);
    GuestAddr address() const { return address_; }

private:
    GuestAddr address_;
};

}  // namespace vexil::guest
