// Type descriptors: every one begins with its kind. Compiled code places the descriptors of
// its record and vector types in its data; the runtime supplies the four plain ones.
#pragma once

#include <cstdint>

#include "guest/GuestAddress.h"

namespace vexil {

class Registrar;

enum class TypeKind : int32_t { Int = 1, Float = 2, String = 3, CString = 4, Object = 5, Vector = 6 };

namespace types {

// vxObjType: kind, the live-list and free-list sentinels (object header shape), field count,
// then one descriptor address per field.
constexpr uint32_t kLiveSentinel = 4;
constexpr uint32_t kFreeSentinel = 24;
constexpr uint32_t kFieldCount = 44;
constexpr uint32_t kFieldTypes = 48;

// Vector type: kind, element count, element type descriptor.
constexpr uint32_t kVectorCount = 4;
constexpr uint32_t kVectorElementType = 8;

TypeKind kindOf(guest::GuestAddr descriptor);

// Registers _vxIntType, _vxFltType, _vxStrType and _vxCStrType.
void link(Registrar& registrar);
// Writes the kinds of the four runtime descriptors.
void reset();

}  // namespace types
}  // namespace vexil
