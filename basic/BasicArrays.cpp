/*
 * Unwraps the guest pointers that compiled code passes, forwards them to the array and vector
 * functions, and raises separate runtime errors for an index outside an array and one outside a
 * vector.
 */
#include "basic/BasicArrays.h"

#include "basic/Arrays.h"
#include "host/VxEx.h"

namespace vexil {

void vxDimArray(guest::GuestPointer array) { arrays::dimension(array.address); }
void vxUndimArray(guest::GuestPointer array) { arrays::undimension(array.address); }
void vxArrayBoundsEx() { runtimeError("Array index out of bounds"); }
guest::GuestPointer vxVecAlloc(guest::GuestPointer vectorType) { return {arrays::allocateVector(vectorType.address)}; }
void vxVecFree(guest::GuestPointer cells, guest::GuestPointer vectorType) {
    arrays::freeVector(cells.address, vectorType.address);
}
void vxVecBoundsEx() { runtimeError("Vexil array index out of bounds"); }

}  // namespace vexil
