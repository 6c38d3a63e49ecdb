#include "basic/Strings.h"

#include <malloc.h>

#include "host/VxEx.h"

namespace vexil::strings {
namespace {

// Long texts are copied by every statement that reads them: the heap keeps freed memory for the
// next copy instead of mapping fresh pages, and faulting them in, for each one.
void keepLargeTextsInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

StringPool& pool() {
    static StringPool strings = (keepLargeTextsInTheHeap(), StringPool());
    return strings;
}

}  // namespace

vxStr* create(std::string_view text) { return pool().allocate(text); }

vxStr* create(const char* bytes, size_t length) { return pool().allocate(std::string_view(bytes, length)); }

vxStr* createEmpty() { return pool().allocate({}); }

void release(vxStr* string) {
    if (string) pool().release(string);
}

vxStr* fromReference(uint32_t reference) {
    vxStr* string = pool().find(reference);
    if (!string) handleError("String does not exist", reference);
    return string;
}

uint32_t toReference(const vxStr* string) { return string ? pool().referenceOf(string) : 0; }

void reset() { pool().reset(); }

void releaseAll() { pool().releaseAll(); }

uint32_t activeCount() { return pool().activeCount(); }

size_t blockCount() { return pool().blockCount(); }

}  // namespace vexil::strings
