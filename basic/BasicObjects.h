// The object functions compiled code calls. An object reference is the guest address of its
// header; a loop variable or object cell is a guest cell holding a counted reference.
#pragma once

#include <cstdint>

#include "basic/Strings.h"
#include "guest/HostFunction.h"

namespace vexil {

using guest::GuestPointer;

GuestPointer vxObjNew(GuestPointer type);
void vxObjDelete(GuestPointer object);
void vxObjDeleteEach(GuestPointer type);
void vxObjRelease(GuestPointer object);
// Counts the new object up before releasing the cell's old one.
void vxObjStore(GuestPointer cell, GuestPointer object);
// 0 when both denote the same fields (a deleted object equals null), else 1.
int32_t vxObjCompare(GuestPointer a, GuestPointer b);
GuestPointer vxObjNext(GuestPointer object);
GuestPointer vxObjPrev(GuestPointer object);
GuestPointer vxObjFirst(GuestPointer type);
GuestPointer vxObjLast(GuestPointer type);
void vxObjInsBefore(GuestPointer object, GuestPointer other);
void vxObjInsAfter(GuestPointer object, GuestPointer other);
// For Each: stores the first (next) object in the loop variable; 1 if there was one.
int32_t vxObjEachFirst(GuestPointer variable, GuestPointer type);
int32_t vxObjEachNext(GuestPointer variable);
// "[1,2.5,"text",[NULL]]": fields in order, nested objects up to eight levels.
vxStr* vxObjToStr(GuestPointer object);
int32_t vxObjToHandle(GuestPointer object);
GuestPointer vxObjFromHandle(int32_t handle, GuestPointer type);
void vxNullObjEx();

}  // namespace vexil
