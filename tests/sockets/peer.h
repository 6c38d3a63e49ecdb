/* Helpers of the programs that talk to a peer: checks print "stmt LINE VALUE" on standard error,
   DebugLog lines go to standard output, and the peer's port comes on the command line. */
#ifndef PEER_H
#define PEER_H

#include "vexil.h"

static inline vx_str s(const char* text) { return __vxStrConst((void*)text); }
static inline void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
/* 1 when the string holds exactly `expected`; consumes the string. */
static inline int is(vx_str string, const char* expected) { return __vxStrCompare(string, s(expected)) == 0; }
static inline void say(vx_str text) { _fdebuglog(text); }
static inline void sayNumber(const char* label, int value) { say(__vxStrConcat(s(label), __vxStrFromInt(value))); }
static inline int commandPort(void) { return __vxStrToInt(_fcommandline()); }

#endif
