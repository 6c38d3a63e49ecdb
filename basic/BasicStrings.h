// The string functions compiled code calls. Each releases the strings passed to it or hands
// them on; a string variable is a guest cell holding a reference, 0 for the empty string.
#pragma once

#include <cstdint>

#include "basic/Strings.h"
#include "guest/HostFunction.h"

namespace vexil {

// A new copy of the variable's string.
vxStr* vxStrLoad(guest::GuestPointer variable);
void vxStrRelease(strings::NullableString string);
// Releases the variable's old string and keeps `string` in it.
void vxStrStore(guest::GuestPointer variable, vxStr* string);
// Unsigned bytes, then length: negative, zero or positive.
int32_t vxStrCompare(vxStr* a, vxStr* b);
// Appends b to a in place and returns a.
vxStr* vxStrConcat(vxStr* a, vxStr* b);
int32_t vxStrToInt(vxStr* string);
vxStr* vxStrFromInt(int32_t value);
float vxStrToFloat(vxStr* string);
vxStr* vxStrFromFloat(float value);
// A new string from a NUL-terminated constant of the program.
vxStr* vxStrConst(guest::GuestPointer text);

}  // namespace vexil
