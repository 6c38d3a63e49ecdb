/*
 * Offers the object operations in the form compiled code calls, mostly by unwrapping guest
 * addresses and passing them on. Functions that write a variable or field cell also keep the
 * reference counts: the new object is counted up, the old one released, then the cell overwritten.
 * The text form is built by two functions that call each other for nested objects and share one
 * record of depth and outermost object.
 */
#include "basic/BasicObjects.h"

#include <bit>
#include <string>

#include "basic/Objects.h"
#include "basic/StringConversions.h"
#include "basic/TypeDescriptors.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil {
namespace {

guest::GuestMemory& memory() { return runtime::memory(); }

// Stores an object that the caller has already counted up into a cell, releasing the old one.
void replaceCell(guest::GuestAddr cell, guest::GuestAddr object) {
    guest::GuestAddr old = memory().read<uint32_t>(cell);
    objects::release(old);
    memory().write(cell, object);
}

int32_t storeLoopObject(guest::GuestAddr variable, guest::GuestAddr found) {
    // With nothing found this is 0: retain ignores it, the variable's last object is released and
    // the cell becomes null, so a finished loop holds no reference.
    objects::retain(found);
    replaceCell(variable, found);
    return found ? 1 : 0;
}

// The nesting depth and the outermost object of the text form being built.
struct TextForm {
    int depth = 0;
    // 0 while no text is being built.
    guest::GuestAddr root = 0;
};
TextForm textForm;

constexpr int kMaxTextDepth = 8;

void appendObjectText(std::string& out, guest::GuestAddr object);

void appendFieldText(std::string& out, uint32_t cell, guest::GuestAddr fieldType) {
    switch (types::kindOf(fieldType)) {
        case TypeKind::Int: out += strings::intToText(int32_t(cell)); break;
        case TypeKind::Float: out += strings::floatToText(std::bit_cast<float>(cell)); break;
        case TypeKind::String:
            out += '"';
            // A cell of 0 is the empty string and gives just the two quotes.
            if (cell) out += strings::fromReference(cell)->text;
            out += '"';
            break;
        case TypeKind::Object: appendObjectText(out, cell); break;
        // Vector fields end up here; their cells are not listed.
        default: out += "???"; break;
    }
}

void appendObjectText(std::string& out, guest::GuestAddr object) {
    // Null and deleted objects both give 0 here, so both appear as [NULL].
    guest::GuestAddr fields = objects::fieldsOf(object);
    if (!fields) {
        out += "[NULL]";
        return;
    }
    // Only the outermost object is recognised: an object whose single field refers to itself gives
    // "[[ROOT]]". Cycles that bypass it end at the depth limit.
    if (object == textForm.root) {
        out += "[ROOT]";
        return;
    }
    // The outermost object raises the depth to 1, so eight levels are written out and a ninth
    // becomes dots.
    if (textForm.depth == kMaxTextDepth) {
        out += "....";
        return;
    }
    // The copy is taken before the depth is raised and put back on leaving, also by an exception,
    // so the outermost call leaves the record empty for the next text.
    struct Nesting {
        TextForm saved = textForm;
        ~Nesting() { textForm = saved; }
    } nesting;
    ++textForm.depth;
    if (!textForm.root) textForm.root = object;
    guest::GuestAddr type = memory().read<uint32_t>(object + objects::kType);
    uint32_t count = objects::fieldCount(type);
    out += '[';
    for (uint32_t i = 0; i < count; ++i) {
        if (i) out += ',';
        appendFieldText(out, memory().read<uint32_t>(fields + 4 * i), objects::fieldType(type, i));
    }
    out += ']';
}

}  // namespace

GuestPointer vxObjNew(GuestPointer type) { return {objects::create(type.address)}; }
void vxObjDelete(GuestPointer object) { objects::destroy(object.address); }
void vxObjDeleteEach(GuestPointer type) { objects::destroyEach(type.address); }
void vxObjRelease(GuestPointer object) { objects::release(object.address); }

void vxObjStore(GuestPointer cell, GuestPointer object) {
    // Storing the object a cell already holds would otherwise drop a count of 1 to 0 and put the
    // object on the free list while the cell still refers to it.
    objects::retain(object.address);
    replaceCell(cell.address, object.address);
}

int32_t vxObjCompare(GuestPointer a, GuestPointer b) {
    return objects::fieldsOf(a.address) == objects::fieldsOf(b.address) ? 0 : 1;
}

GuestPointer vxObjNext(GuestPointer object) { return {objects::next(object.address)}; }
GuestPointer vxObjPrev(GuestPointer object) { return {objects::previous(object.address)}; }
GuestPointer vxObjFirst(GuestPointer type) { return {objects::first(type.address)}; }
GuestPointer vxObjLast(GuestPointer type) { return {objects::last(type.address)}; }
void vxObjInsBefore(GuestPointer object, GuestPointer other) { objects::moveBefore(object.address, other.address); }
void vxObjInsAfter(GuestPointer object, GuestPointer other) { objects::moveAfter(object.address, other.address); }

int32_t vxObjEachFirst(GuestPointer variable, GuestPointer type) {
    return storeLoopObject(variable.address, objects::first(type.address));
}

int32_t vxObjEachNext(GuestPointer variable) {
    guest::GuestAddr current = memory().read<uint32_t>(variable.address);
    // The successor is looked up while the variable still holds the current object. If the loop
    // body deleted that object, this reference keeps it on the live list; once released, its links
    // would lead into the free list.
    return storeLoopObject(variable.address, current ? objects::next(current) : 0);
}

vxStr* vxObjToStr(GuestPointer object) {
    std::string text;
    appendObjectText(text, object.address);
    return strings::create(text);
}

int32_t vxObjToHandle(GuestPointer object) { return objects::handleOf(object.address); }
GuestPointer vxObjFromHandle(int32_t handle, GuestPointer type) { return {objects::fromHandle(handle, type.address)}; }
void vxNullObjEx() { runtimeError("Object does not exist"); }

}  // namespace vexil
