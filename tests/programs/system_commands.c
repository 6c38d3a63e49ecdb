// The system commands: properties, the environment, the command line, time, timers and
// debug output. Each check prints "stmt LINE RESULT"; comparisons print 0 when equal.
#include "vexil.h"

// Exercises the system commands and prints a number for each result that can be checked. same and
// is give 0 for equal texts, unlike the timing checks, where 1 means the condition held. appdir
// keeps the first answer so that other spellings of the property name can be compared with it.
static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int sign(int value) { return value < 0 ? -1 : value > 0; }
static int same(vx_str a, vx_str b) { return sign(__vxStrCompare(a, b)); }
static int is(vx_str a, const char* b) { return same(a, s(b)); }
static vx_str property(const char* name) { return _fsystemproperty(s(name)); }

static vx_str appdir;

void __MAIN(void) {
    __vxStrStore(&appdir, property("appdir"));
    show(1, same(property("AppDir"), __vxStrLoad(&appdir)));
    show(2, same(property("APPDIR"), __vxStrLoad(&appdir)));
    // A non-empty text sorts after the empty one, so a known directory prints 1 here.
    show(3, is(__vxStrLoad(&appdir), ""));
    show(4, is(property("CPU"), "Intel"));
    show(5, is(property("os"), ""));
    show(6, is(property("no such property"), ""));
    show(7, same(property("TEMPDIR"), property("tempdir")));

    show(10, is(_fgetenv(s("VEXIL_TEST_NEVER_SET")), ""));
    _fsetenv(s("VEXIL_TEST_VARIABLE"), s("some value"));
    show(11, is(_fgetenv(s("VEXIL_TEST_VARIABLE")), "some value"));
    _fsetenv(s("VEXIL_TEST_VARIABLE"), s(""));
    show(12, is(_fgetenv(s("VEXIL_TEST_VARIABLE")), ""));
    // The name and value join as VEXIL_TEST_NAME=first=second, which splits at the first equals
    // sign.
    _fsetenv(s("VEXIL_TEST_NAME=first"), s("second"));
    show(13, is(_fgetenv(s("VEXIL_TEST_NAME")), "first=second"));
    show(14, is(_fgetenv(s("")), ""));

    // Prints 0 only when the program is started without arguments.
    show(20, is(_fcommandline(), ""));
    int start = _fmillisecs();
    _fdelay(30);
    show(21, _fmillisecs() - start >= 30);

    int timer = _fcreatetimer(100);
    show(22, _fwaittimer(timer) >= 1);
    _ffreetimer(timer);
    // Freeing the same timer twice must not end the program.
    _ffreetimer(timer);

    _fapptitle(s("Title"), s(""));
    _fexecfile(s(""));
    _fdebuglog(s("a log line"));
    _fcreatetimer(0);
    // The calls since the timer check give no result to print, so reaching this line is their
    // check.
    show(99, 0);
}
