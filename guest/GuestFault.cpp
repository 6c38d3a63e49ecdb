/*
 * Gives the texts for guest faults: a fixed message for each fault kind, and the description a
 * GuestAccessError carries.
 */
#include "guest/GuestFault.h"

#include <cstdio>
#include <string>

namespace vexil::guest {

const char* faultMessage(FaultKind kind) {
    switch (kind) {
        case FaultKind::AccessViolation: return "Memory access violation";
        case FaultKind::IllegalInstruction: return "Illegal instruction";
        case FaultKind::IntegerDivideByZero: return "Integer divide by zero";
        case FaultKind::StackOverflow: return "Stack overflow!";
        case FaultKind::Unknown:
        // Leaves the switch for the general text below, which also covers a value outside the
        // enum.
        case FaultKind::Interrupted: break;
    }
    return "Unknown runtime exception";
}

namespace {
std::string describeAccess(GuestAddr address, uint32_t length) {
    // The longest text is 46 characters, with a ten-digit length, so nothing is cut off.
    char text[64];
    std::snprintf(text, sizeof text, "guest access of %u bytes at 0x%08x", length, address);
    return text;
}
}  // namespace

GuestAccessError::GuestAccessError(GuestAddr address, uint32_t length)
    : std::runtime_error(describeAccess(address, length)), address_(address) {}

}  // namespace vexil::guest
