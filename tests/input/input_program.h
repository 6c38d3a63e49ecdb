// Helpers of the input programs: results go out as statements (line, value); lines from 1000
// ask the test to act (push events, open a display ...) before the program goes on.
#include "vexil.h"

static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static void act(unsigned action) { __vxDebugStmt(1000 + action, 0); }
static inline int milli(float value) { return (int)(value * 1000.0f); }
