// See memcpy.c.
#include <stddef.h>

int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* left = a;
    const unsigned char* right = b;
    for (; count; --count, ++left, ++right)
        if (*left != *right) return *left < *right ? -1 : 1;
    return 0;
}
