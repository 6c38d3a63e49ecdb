// The language's strings as the runtime sees them. Compiled code holds 32-bit references; a
// string passed to a function belongs to it, a string returned belongs to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "basic/StringPool.h"
#include "guest/HostFunction.h"

namespace vexil::strings {

vxStr* create(std::string_view text);
vxStr* create(const char* bytes, size_t length);
vxStr* createEmpty();
// Destroys the string; null is ignored.
void release(vxStr* string);
inline std::string_view text(const vxStr* string) { return string->text; }

// The string a program reference denotes; a reference that is not a live string is the runtime
// error "String does not exist".
vxStr* fromReference(uint32_t reference);
uint32_t toReference(const vxStr* string);

// The basic module's create step: no blocks, no strings, the counter at 0.
void reset();
// The basic module's destroy step: releases every live string and frees the blocks.
void releaseAll();

uint32_t activeCount();
size_t blockCount();

// A string argument that may be 0: only releasing accepts that.
struct NullableString {
    vxStr* string;
};

}  // namespace vexil::strings

namespace vexil::guest {
template <>
struct Cell<vxStr*> {
    static constexpr char mark = '$';
    static vxStr* decode(uint32_t raw) { return strings::fromReference(raw); }
    static uint32_t encode(vxStr* value) { return strings::toReference(value); }
};

template <>
struct Cell<strings::NullableString> {
    static constexpr char mark = '$';
    static strings::NullableString decode(uint32_t raw) { return {raw ? strings::fromReference(raw) : nullptr}; }
    static uint32_t encode(strings::NullableString value) { return strings::toReference(value.string); }
};
}  // namespace vexil::guest
