// The bank commands. Every bank handle and range is checked: "vxBank does not exist",
// "Offset out of range" (negative offsets and counts included), "Illegal bank size".
#pragma once

#include <cstdint>

#include "basic/Strings.h"

namespace vexil {

int32_t CreateBank(int32_t size);
// An unknown handle is ignored.
void FreeBank(int32_t bank);
int32_t BankSize(int32_t bank);
void ResizeBank(int32_t bank, int32_t size);
// Overlapping ranges are copied as if through a temporary buffer.
void CopyBank(int32_t sourceBank, int32_t sourceOffset, int32_t destinationBank, int32_t destinationOffset,
              int32_t count);
int32_t PeekByte(int32_t bank, int32_t offset);
int32_t PeekShort(int32_t bank, int32_t offset);
int32_t PeekInt(int32_t bank, int32_t offset);
float PeekFloat(int32_t bank, int32_t offset);
void PokeByte(int32_t bank, int32_t offset, int32_t value);
void PokeShort(int32_t bank, int32_t offset, int32_t value);
void PokeInt(int32_t bank, int32_t offset, int32_t value);
void PokeFloat(int32_t bank, int32_t offset, float value);
// The bank range is checked before the stream.
int32_t ReadBytes(int32_t bank, int32_t stream, int32_t offset, int32_t count);
int32_t WriteBytes(int32_t bank, int32_t stream, int32_t offset, int32_t count);
// The function's result, 0 when the library or the function can't be found.
int32_t CallDLL(vxStr* library, vxStr* function, int32_t inBank, int32_t outBank);

// The module's end: frees every bank.
void freeAllBanks();

}  // namespace vexil
