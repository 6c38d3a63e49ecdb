// The array, vector and data statement functions compiled code calls.
#pragma once

#include <cstdint>

#include "basic/Strings.h"
#include "guest/HostFunction.h"

namespace vexil {

void vxDimArray(guest::GuestPointer array);
void vxUndimArray(guest::GuestPointer array);
void vxArrayBoundsEx();
guest::GuestPointer vxVecAlloc(guest::GuestPointer vectorType);
void vxVecFree(guest::GuestPointer cells, guest::GuestPointer vectorType);
void vxVecBoundsEx();

// Data statements: 8-byte entries (kind, value) read in order from the last Restore.
void vxRestore(guest::GuestPointer entry);
int32_t vxReadInt();
float vxReadFloat();
vxStr* vxReadStr();

}  // namespace vexil
