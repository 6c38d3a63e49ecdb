// CurrentDate and CurrentTime have the shapes "07 Mar 2024" and "09:05:01". (The unit tests
// compare their values with the C library.)
#include "vexil.h"

static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }

static int digit(vx_str text, int position) {
    // The load gives the call a reference of its own, so the caller's string stays usable until
    // its release.
    int c = _fasc(_fmid(__vxStrLoad(&text), position, 1));
    // -100 outweighs the other digit, so number() is negative when either place holds a non-digit:
    // "x9" gives -1000 + 9, "9x" gives 90 - 100.
    return c >= '0' && c <= '9' ? c - '0' : -100;
}
static int number(vx_str text, int position) { return digit(text, position) * 10 + digit(text, position + 1); }
static int charAt(vx_str text, int position) { return _fasc(_fmid(__vxStrLoad(&text), position, 1)); }

void __MAIN(void) {
    vx_str date = _fcurrentdate();
    show(1, _flen(__vxStrLoad(&date)));
    int day = number(date, 1), century = number(date, 8), year = number(date, 10);
    show(2, day >= 1 && day <= 31 && century >= 20 && year >= 0 && charAt(date, 3) == ' ' && charAt(date, 7) == ' ');
    vx_str month = _fmid(__vxStrLoad(&date), 4, 3);
    // Names start at 1, 4, 7 and so on, so a real month leaves remainder 1 ("Mar" is at 7); no
    // match gives 0 and a straddling "anF" gives 2.
    show(3, _finstr(__vxStrConst("JanFebMarAprMayJunJulAugSepOctNovDec"), __vxStrLoad(&month), 1) % 3);
    __vxStrRelease(month);
    __vxStrRelease(date);

    vx_str time = _fcurrenttime();
    show(4, _flen(__vxStrLoad(&time)));
    int hours = number(time, 1), minutes = number(time, 4), seconds = number(time, 7);
    // Second 60 is accepted because a leap second can produce it.
    show(5, hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds <= 60 &&
                charAt(time, 3) == ':' && charAt(time, 6) == ':');
    __vxStrRelease(time);
}
