// The text commands. Each owns its string arguments: a command that transforms a text edits
// its first argument in place and returns it, and releases every other string it was given.
// Positions count bytes from 1.
#pragma once

#include <cstdint>

#include "basic/Strings.h"

namespace vexil {

vxStr* String(vxStr* string, int32_t repeat);
vxStr* Left(vxStr* string, int32_t count);
vxStr* Right(vxStr* string, int32_t count);
vxStr* Replace(vxStr* string, vxStr* from, vxStr* to);
int32_t Instr(vxStr* string, vxStr* find, int32_t from);
vxStr* Mid(vxStr* string, int32_t start, int32_t count);
vxStr* Upper(vxStr* string);
vxStr* Lower(vxStr* string);
vxStr* Trim(vxStr* string);
vxStr* LSet(vxStr* string, int32_t size);
vxStr* RSet(vxStr* string, int32_t size);
vxStr* Chr(int32_t ascii);
int32_t Asc(vxStr* string);
int32_t Len(vxStr* string);
vxStr* Hex(int32_t value);
vxStr* Bin(int32_t value);

}  // namespace vexil
