/*
 * Implements the string operations of compiled code around one ownership rule: a string passed in
 * is consumed, either released here or handed on as the result or into a variable. Loading
 * therefore copies the variable's text, so that the expression using it can consume the copy and
 * leave the variable intact.
 */
#include "basic/BasicStrings.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "basic/StringConversions.h"
#include "host/Runtime.h"

namespace vexil {
namespace {

// Lengths are 32-bit integers in the language.
constexpr size_t kMaxLength = 0x7FFFFFFF;

// Releases both arguments of a function that consumed them; a string passed twice is released once.
void releaseBoth(vxStr* a, vxStr* b) {
    strings::release(a);
    if (b != a) strings::release(b);
}

}  // namespace

vxStr* vxStrLoad(guest::GuestPointer variable) {
    uint32_t reference = runtime::memory().read<uint32_t>(variable.address);
    // Even an unset variable yields a new string, because the caller will consume it.
    if (!reference) return strings::createEmpty();
    const std::string& source = strings::fromReference(reference)->text;
    vxStr* copy = strings::createEmpty();
    copy->text.reserve(source.size() + source.size() / 8);  // a loaded copy is often appended to
    copy->text.assign(source);
    return copy;
}

void vxStrRelease(strings::NullableString string) { strings::release(string.string); }

void vxStrStore(guest::GuestPointer variable, vxStr* string) {
    guest::GuestMemory& memory = runtime::memory();
    uint32_t old = memory.read<uint32_t>(variable.address);
    uint32_t stored = strings::toReference(string);
    if (old == stored) return;  // the variable already owns this string
    vxStr* previous = old ? strings::fromReference(old) : nullptr;
    // The cell is updated before the old string is released, so it never refers to a released one.
    memory.write(variable.address, stored);
    strings::release(previous);
}

int32_t vxStrCompare(vxStr* a, vxStr* b) {
    const std::string& x = a->text;
    const std::string& y = b->text;
    // Compares the common length only: "ab" and "abc" tie over two bytes, and the shorter one then
    // orders first with -1.
    int bytes = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
    int32_t order = bytes != 0 ? (bytes < 0 ? -1 : 1) : (x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0);
    releaseBoth(a, b);
    return order;
}

vxStr* vxStrConcat(vxStr* a, vxStr* b) {
    // Subtracting avoids a sum that could wrap, and the check comes before either string is
    // changed.
    if (b->text.size() > kMaxLength - a->text.size()) throw std::bad_alloc();
    a->text.append(b->text);
    // When a string is joined to itself, b is also the result and must survive.
    if (b != a) strings::release(b);
    return a;
}

int32_t vxStrToInt(vxStr* string) {
    // The value is taken first, since the release may end the text's life.
    int32_t value = strings::textToInt(string->text);
    strings::release(string);
    return value;
}

vxStr* vxStrFromInt(int32_t value) { return strings::create(strings::intToText(value)); }

float vxStrToFloat(vxStr* string) {
    float value = strings::textToFloat(string->text);
    strings::release(string);
    return value;
}

vxStr* vxStrFromFloat(float value) { return strings::create(strings::floatToText(value)); }

vxStr* vxStrConst(guest::GuestPointer text) { return strings::create(runtime::memory().readCString(text.address)); }

}  // namespace vexil
