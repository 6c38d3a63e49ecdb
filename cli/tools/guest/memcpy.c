// The C library's memory functions, which gcc calls for struct copies and large initialisers
// even in freestanding code: `vexil module` links the ones a module uses and does not define.
#include <stddef.h>

void* memcpy(void* to, const void* from, size_t count) {
    unsigned char* out = to;
    const unsigned char* in = from;
    while (count--) *out++ = *in++;
    return to;
}
