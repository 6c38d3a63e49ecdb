// See memcpy.c.
#include <stddef.h>

void* memset(void* to, int value, size_t count) {
    unsigned char* out = to;
    while (count--) *out++ = (unsigned char)value;
    return to;
}
