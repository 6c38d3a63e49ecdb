/* Helpers of the multiplayer test programs. */
#ifndef NET_H
#define NET_H

#include "../records.h"

/* Waits (polling) for the next message and returns its type. */
static inline int next_type(void) {
    while (!_frecvnetmsg()) {
    }
    return _fnetmsgtype();
}

static inline int name_is(int player, const char* name) { return !differs(_fnetplayername(player), name); }
static inline int data_is(const char* text) { return !differs(_fnetmsgdata(), text); }

/* A 5000-byte text. */
static char big[5001];
static inline const char* big_text(void) {
    for (int i = 0; i < 5000; ++i) big[i] = (char)('a' + i % 26);
    return big;
}

#endif
