// The math commands: the generator's exact sequence and seeding, Rnd and Rand ranges, angles in
// degrees, rounding and the not-a-number results. Each check prints "stmt LINE VALUE"; checks
// of a float print 1 when it holds.
#include "vexil.h"

static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int near(float value, float expected) { return value - expected > -1e-6f && value - expected < 1e-6f; }
static int isNaN(float value) { return value != value; }
// Rnd(0, 1) is the generator's step r = (2k + 1) / 131072: this gives 2k + 1 exactly.
static int stepNumerator(void) { return (int)(_frnd(0.0f, 1.0f) * 131072.0f); }

// Every value Rand(from, to) gives over many calls lies in lo..hi; all of them occur when the
// range is small. Returns 1 when both hold.
static int randCovers(int from, int to, int lo, int hi) {
    char seen[16] = {0};
    for (int i = 0; i < 2000; ++i) {
        int value = _frand(from, to);
        if (value < lo || value > hi) return 0;
        if (hi - lo < 16) seen[value - lo] = 1;
    }
    for (int i = 0; hi - lo < 16 && i <= hi - lo; ++i)
        if (!seen[i]) return 0;
    return 1;
}

static int randWithin(int from, int to, int lo, int hi) {
    for (int i = 0; i < 2000; ++i) {
        int value = _frand(from, to);
        if (value < lo || value > hi) return 0;
    }
    return 1;
}

void __MAIN(void) {
    // From the initial state 0x1234: 46617 / 131072 = 0.35565948486328125, then on.
    show(1, _frnd(0.0f, 1.0f) == 0.35565948486328125f);
    for (int i = 2; i <= 6; ++i) show(i, stepNumerator());

    // Only the low 16 bits of the seed count, and a zero state becomes 1.
    _fseedrnd(0x51234);
    show(10, stepNumerator());
    _fseedrnd(0);
    show(11, stepNumerator());
    _fseedrnd(65536);
    show(12, stepNumerator());
    _fseedrnd(65537);
    show(13, stepNumerator());
    _fseedrnd(-65536);
    show(14, stepNumerator());

    // Rnd: from + (to - from) * r, never a bound.
    _fseedrnd(0x1234);
    show(20, _frnd(10.0f, 20.0f) == 10.0f + 10.0f * 0.35565948486328125f);
    _fseedrnd(0x1234);
    show(23, _frnd(1.0f, 0.0f) == 1.0f - 0.35565948486328125f);  // Rnd(1) is Rnd(1, 0)
    int strictlyInside = 1;
    for (int i = 0; i < 70000; ++i) {
        float r = _frnd(1.0f, 0.0f);
        if (r <= 0.0f || r >= 1.0f) strictlyInside = 0;
    }
    show(21, strictlyInside);
    float negative = _frnd(-4.0f, 0.0f);
    show(22, negative < 0.0f && negative > -4.0f);

    // Rand: closed ranges, bounds in either order, one argument meaning (x, 1).
    show(30, randCovers(5, 1, 1, 5));
    show(31, randCovers(10, 1, 1, 10));
    show(32, randCovers(1, 10, 1, 10));
    show(33, randCovers(3, 3, 3, 3));
    show(34, randCovers(-2, 1, -2, 1));
    show(35, randCovers(-7, -3, -7, -3));
    _fseedrnd(0x1234);
    show(36, _frand(1, 100));  // 1 + trunc(0.35565948486328125 * 100)
    // Ranges wider than 2^31 stay inside their bounds.
    show(37, randWithin(0, 2147483647, 0, 2147483647));
    show(38, randWithin(-2147483647 - 1, 0, -2147483647 - 1, 0));
    show(39, randWithin(-2000000000, 2000000000, -2000000000, 2000000000));

    // Angles in degrees.
    show(40, _fsin(0.0f) == 0.0f);
    show(41, _fsin(90.0f) == 1.0f);
    show(42, near(_fsin(180.0f), 0.0f));
    show(43, _fcos(0.0f) == 1.0f);
    show(44, near(_fcos(90.0f), 0.0f));
    show(45, _fcos(180.0f) == -1.0f);
    show(46, _ftan(0.0f) == 0.0f);
    show(47, _ftan(45.0f) == 1.0f);
    show(48, near(_ftan(180.0f), 0.0f));
    show(50, _fasin(1.0f) == 90.0f);
    show(51, _facos(-1.0f) == 180.0f);
    show(52, _facos(0.0f) == 90.0f);
    show(53, _fatan(1.0f) == 45.0f);
    show(54, _fatan2(1.0f, 0.0f) == 90.0f);
    show(55, _fatan2(0.0f, -1.0f) == 180.0f);
    show(56, _fatan2(-1.0f, 0.0f) == -90.0f);
    show(57, _fatan2(-1.0f, -1.0f) == -135.0f);
    show(58, isNaN(_fasin(1.5f)) && isNaN(_facos(-1.5f)));

    // Rounding, roots, exponentials and logarithms.
    show(60, (int)_ffloor(-1.5f));
    show(61, (int)_fceil(-1.5f));
    show(62, (int)_ffloor(2.5f));
    show(63, (int)_fceil(2.5f));
    show(64, (int)_fsqr(16.0f));
    show(65, isNaN(_fsqr(-1.0f)));
    show(66, near(_fexp(1.0f), 2.7182817f) && _fexp(0.0f) == 1.0f);
    show(67, _flog(0.0f) == -1.0f / 0.0f);
    show(68, isNaN(_flog(-1.0f)) && _flog(1.0f) == 0.0f);
    show(69, (int)_flog10(1000.0f));
}
