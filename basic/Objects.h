// Objects of the program's record types: headers and field cells in guest memory, one live list
// and one free list per type (rooted in the type descriptor), counted references, handles and
// the two statistics counters.
#pragma once

#include <cstdint>

#include "guest/GuestAddress.h"

namespace vexil::objects {

using guest::GuestAddr;

// vxObj header, then one 4-byte cell per field.
constexpr uint32_t kFields = 0;  // address of the field cells; 0 once deleted
constexpr uint32_t kNext = 4;
constexpr uint32_t kPrevious = 8;
constexpr uint32_t kType = 12;  // 0 marks a list sentinel
constexpr uint32_t kReferences = 16;
constexpr uint32_t kHeaderSize = 20;
constexpr uint32_t kBlockObjects = 512;

// A new object at the end of its type's live list, with one reference.
GuestAddr create(GuestAddr type);
// Deletes a live object (releasing what its fields hold); null or deleted: nothing.
void destroy(GuestAddr object);
void destroyEach(GuestAddr type);
// Counting references; null is ignored by both.
void retain(GuestAddr object);
void release(GuestAddr object);

// A non-null reference that is not an object on a live list is "Object does not exist".
void check(GuestAddr object);
// The fields pointer of an object, live or not: 0 for null and for deleted objects. Any other
// address is "Object does not exist".
GuestAddr fieldsOf(GuestAddr object);
// Field i's type descriptor.
GuestAddr fieldType(GuestAddr type, uint32_t field);
uint32_t fieldCount(GuestAddr type);

// Walks over objects that are not deleted; null at either end.
GuestAddr first(GuestAddr type);
GuestAddr last(GuestAddr type);
GuestAddr next(GuestAddr object);
GuestAddr previous(GuestAddr object);
// Moves object next to other within the live list; nothing when both are the same.
void moveBefore(GuestAddr object, GuestAddr other);
void moveAfter(GuestAddr object, GuestAddr other);

// Handles are given out from 1 on first use and never reused; deleted objects have none.
int32_t handleOf(GuestAddr object);
GuestAddr fromHandle(int32_t handle, GuestAddr type);

uint32_t activeCount();
uint32_t unreleasedCount();

// No objects, no handles, counters at 0: the basic module's create step, and its destroy step
// (where the objects' memory goes with the block registry).
void reset();

}  // namespace vexil::objects
