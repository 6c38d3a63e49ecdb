/*
 * Gives compiled code the addresses of four one-word descriptors that share a single block of
 * runtime data. link only publishes the addresses, and reset writes the kinds that kindOf reads
 * back.
 */
#include "basic/TypeDescriptors.h"

#include "host/Registrar.h"
#include "host/Runtime.h"

namespace vexil::types {
namespace {

// The four runtime descriptors, one kind word each, in kind order.
guest::GuestAddr runtimeDescriptors() {
    static const guest::GuestAddr base = runtime::cpu().allocateRuntimeData(4 * 4);
    return base;
}

}  // namespace

TypeKind kindOf(guest::GuestAddr descriptor) { return TypeKind(runtime::memory().read<int32_t>(descriptor)); }

void link(Registrar& r) {
    guest::GuestAddr base = runtimeDescriptors();
    r.data("_vxIntType", base);
    r.data("_vxFltType", base + 4);
    r.data("_vxStrType", base + 8);
    r.data("_vxCStrType", base + 12);
}

void reset() {
    guest::GuestAddr base = runtimeDescriptors();
    // Kind k goes to base + 4 * (k - 1): String, 3, lands at base + 8, the address link registers
    // as _vxStrType.
    for (int32_t kind = 1; kind <= 4; ++kind) runtime::memory().write(base + 4 * uint32_t(kind - 1), kind);
}

}  // namespace vexil::types
