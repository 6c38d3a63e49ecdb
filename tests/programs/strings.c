// Strings through the basic module's functions: variables, ordering, joining and conversions.
// Each check prints "stmt LINE RESULT"; comparisons print -1, 0 or 1.
#include "vexil.h"

// Calls the string functions directly to check how they load, store, compare, join, convert and
// release. compare reduces a result to its sign, so only the order of two texts is printed, not
// the size of the difference. never_assigned is only loaded, while variable is stored repeatedly
// and read back after each change.
static vx_str never_assigned;
static vx_str variable;

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int sign(int value) { return value < 0 ? -1 : value > 0; }
static int compare(vx_str a, const char* b) { return sign(__vxStrCompare(a, s(b))); }

void __MAIN(void) {
    show(1, compare(__vxStrLoad(&never_assigned), ""));
    show(2, compare(s("abc"), "abd"));
    show(3, compare(s("ab"), "abc"));
    show(4, compare(s(""), ""));
    // The byte 0xE9 is 233 unsigned but -23 as a signed char, so its order against z (122) shows
    // which way bytes are compared.
    show(5, compare(s("\xe9"), "z"));
    show(6, compare(s("abd"), "abc"));
    show(7, compare(s("abc"), "ab"));
    show(8, compare(s("abc"), "abc"));

    __vxStrStore(&variable, s("first"));
    __vxStrStore(&variable, s("second"));
    show(10, compare(__vxStrLoad(&variable), "second"));
    vx_str copy = __vxStrLoad(&variable);
    // Joining onto a loaded copy must leave the variable as it was, which the check after next
    // confirms.
    copy = __vxStrConcat(copy, s("!"));
    show(11, compare(copy, "second!"));
    show(12, compare(__vxStrLoad(&variable), "second"));
    __vxStrStore(&variable, variable);  // storing the variable's own string keeps it
    show(13, compare(__vxStrLoad(&variable), "second"));
    __vxStrStore(&variable, s(""));
    show(14, compare(__vxStrLoad(&variable), ""));

    vx_str joined = __vxStrConcat(s("ab"), s("cd"));
    joined = __vxStrConcat(joined, s(""));
    show(20, compare(joined, "abcd"));
    vx_str twice = s("xy");
    show(21, compare(__vxStrConcat(twice, twice), "xyxy"));

    show(30, __vxStrToInt(s("  -12abc")));
    // This is 2 to the 32nd plus 1, too large for a 32-bit int.
    show(31, __vxStrToInt(s("4294967297")));
    show(32, __vxStrToInt(s("$1F")));
    show(33, compare(__vxStrFromInt(-2147483647 - 1), "-2147483648"));
    show(34, compare(__vxStrFromInt(905), "905"));
    // 12.5e1 is 125; the factor 10 keeps one decimal visible in the printed integer.
    show(35, (int)(__vxStrToFloat(s(" 12.5e1x")) * 10));
    show(36, (int)(__vxStrToFloat(s("nothing")) * 10));
    show(37, compare(__vxStrFromFloat(123456789.0f), "1.23457e+008"));
    show(38, compare(__vxStrFromFloat(-2.25f), "-2.25"));
    show(39, compare(__vxStrFromFloat(__vxStrToFloat(s("0.1"))), "0.1"));

    __vxStrRelease(0);
    __vxStrRelease(s("released"));
    show(40, 0);
}
