// The text commands on their examples. Each check prints "stmt LINE VALUE": 1 when a text
// equals the one expected (the comparison releases both, so a result that was already released
// or never handed out ends the program with "String does not exist"), or a number.
#include "vexil.h"

// Runs each text command on literal arguments and prints one number per check through show. s
// makes a new string from a C literal, and is compares a result with one and gives 1 or 0. Up to
// the transformation checks each call gets strings of its own; after that a single reference
// passes through nine commands in turn, so there the order matters.
static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int is(vx_str value, const char* expected) { return __vxStrCompare(value, s(expected)) == 0; }

void __MAIN(void) {
    show(1, is(_fstring(s("ab"), 3), "ababab"));
    show(2, is(_fstring(s("ab"), 0), "") && is(_fstring(s("ab"), -2), "") && is(_fstring(s(""), 5), ""));

    show(10, is(_fleft(s("hello"), 0), "") && is(_fleft(s("hello"), 10), "hello"));
    show(11, is(_fleft(s("hello"), 2), "he"));
    show(12, is(_fright(s("hello"), 2), "lo") && is(_fright(s("hello"), 10), "hello"));
    show(13, is(_fright(s("hello"), 0), ""));

    show(20, is(_fmid(s("hello"), 2, 3), "ell"));
    show(21, is(_fmid(s("hello"), 2, -1), "ello"));
    // In a text of five characters position 6 is just past the end and 9 is further out; both give
    // an empty text, not an error.
    show(22, is(_fmid(s("hello"), 9, -1), "") && is(_fmid(s("hello"), 6, 2), ""));
    show(23, is(_fmid(s("hello"), 4, 10), "lo") && is(_fmid(s("hello"), 1, 0), ""));

    // In "hello" the l stands at 3 and 4, so the starts 1, 4 and 6 try a match further on, a match
    // at the start itself, and a search with no characters left.
    show(30, _finstr(s("hello"), s("l"), 1));
    show(31, _finstr(s("hello"), s("l"), 4));
    show(32, _finstr(s("hello"), s("l"), 6));
    show(33, _finstr(s("hello"), s("lo"), 1));
    show(34, _finstr(s("hello"), s("hello!"), 1));
    show(35, _finstr(s("hello"), s(""), 3));
    show(36, _finstr(s("hello"), s(""), 6));
    show(37, _finstr(s("hello"), s(""), 7));
    show(38, _finstr(s("hello"), s("h"), 100000));

    // Inserted text is not searched again, or "a" to "aa" would never finish.
    show(40, is(_freplace(s("aaa"), s("a"), s("aa")), "aaaaaa"));
    show(41, is(_freplace(s("a-b-c"), s("-"), s("")), "abc"));
    // Matches do not overlap: "aaaa" holds "aa" twice here, not three times.
    show(42, is(_freplace(s("aaaa"), s("aa"), s("b")), "bb"));
    show(43, is(_freplace(s("abc"), s(""), s("x")), "abc"));
    show(44, is(_freplace(s(""), s("a"), s("x")), ""));
    show(45, is(_freplace(s("one two one"), s("one"), s("three")), "three two three"));
    show(46, is(_freplace(s("abc"), s("abcd"), s("x")), "abc"));

    show(50, is(_fupper(s("Hello, World! \xe9z")), "HELLO, WORLD! \xe9Z"));
    show(51, is(_flower(s("Hello, World! \xc9Z")), "hello, world! \xc9z"));
    show(52, is(_ftrim(s("\t\t a b \r\n")), "a b"));
    show(53, is(_ftrim(s(" \x7f\xa0x\x01")), "x") && is(_ftrim(s(" \t ")), ""));

    show(60, is(_flset(s("ab"), 4), "ab  ") && is(_flset(s("abcdef"), 3), "abc"));
    show(61, is(_frset(s("ab"), 4), "  ab") && is(_frset(s("abcdef"), 3), "def"));
    show(62, is(_flset(s("ab"), 0), "") && is(_frset(s("ab"), 0), ""));

    vx_str zero = _fchr(0);
    // Packs two results into one number: a text of one character with code 0 gives 1 * 1000 + 0 =
    // 1000, while one cut short at its zero byte would lose the thousand.
    show(70, _flen(zero) * 1000 + _fasc(_fchr(0)));
    // Only the low eight bits of the code count: 322 becomes 66.
    show(71, is(_fchr(65), "A") && is(_fchr(256 + 66), "B"));
    show(72, _fasc(s("")));
    show(73, _fasc(s("\xc8xyz")));
    show(74, _flen(s("hello")));

    show(80, is(_fhex(255), "000000FF"));
    show(81, is(_fhex(-1), "FFFFFFFF") && is(_fhex(0x7BCDEF01), "7BCDEF01"));
    show(82, is(_fbin(5), "00000000000000000000000000000101"));
    show(83, is(_fbin(-2147483647 - 1), "10000000000000000000000000000000"));

    // A transformed text is its argument: the same reference comes back.
    vx_str argument = s("Text");
    show(90, _fupper(argument) == argument && _flower(argument) == argument && _ftrim(argument) == argument);
    show(91, _fleft(argument, 3) == argument && _fright(argument, 2) == argument && _fmid(argument, 1, 1) == argument);
    show(92, _flset(argument, 3) == argument && _frset(argument, 4) == argument &&
                 _freplace(argument, s("e"), s("x")) == argument);
    // TEXT, text, text, then tex, ex, e, then "e  ", " e  " and " x  ". A false comparison would
    // also skip the steps after it in its && chain.
    show(93, is(argument, " x  "));  // "Text" through each step above
}
