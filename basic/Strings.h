// The language's strings as the runtime sees them. Compiled code holds 32-bit references.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "guest/HostFunction.h"

namespace vexil {

struct vxStr {
    std::string text;
};

namespace strings {

vxStr* create(std::string_view text);
// Destroys the string; null is ignored.
void release(vxStr* string);
// The string a program reference denotes; a reference that is not a live string is a runtime error.
vxStr* fromReference(uint32_t reference);
uint32_t toReference(const vxStr* string);
// Releases every live string (the basic module's destroy step).
void releaseAll();

}  // namespace strings
}  // namespace vexil

namespace vexil::guest {
template <>
struct Cell<vxStr*> {
    static constexpr char mark = '$';
    static vxStr* decode(uint32_t raw) { return strings::fromReference(raw); }
    static uint32_t encode(vxStr* value) { return strings::toReference(value); }
};
}  // namespace vexil::guest
