// See memcpy.c.
#include <stddef.h>

void* memmove(void* to, const void* from, size_t count) {
    unsigned char* out = to;
    const unsigned char* in = from;
    if (out < in) {
        while (count--) *out++ = *in++;
    } else {
        while (count--) out[count] = in[count];
    }
    return to;
}
