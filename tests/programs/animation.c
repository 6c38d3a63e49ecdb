// Keys from the entity's pose, sequences made and cut from them, and Animate posing the
// hierarchy at once: a negative speed starts at the end, speed 0 poses without playing, a
// transition leaves the pose to the world's update. Copies get the sequences but not the state.
// Floats print in thousandths.
#include "records.h"

static int milli(float value) { return (int)(value * 1000.0f + (value < 0 ? -0.5f : 0.5f)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int e = _fcreatepivot(0);
    // Without an animator every query answers so.
    show(1, _fanimseq(e));
    show(2, milli(_fanimtime(e)));
    show(3, _fanimlength(e));
    show(4, _fanimating(e));
    show(5, _fextractanimseq(e, 0, 5, 0));

    // Keys at 0 (at rest) and 10 (moved, turned, scaled); a second key at 10 replaces the
    // position only.
    _fsetanimkey(e, 0, 1, 1, 1);
    _fpositionentity(e, 10, 20, 0, 0);
    _frotateentity(e, 0, 90, 0, 0);
    _fscaleentity(e, 2, 2, 2, 0);
    _fsetanimkey(e, 10, 1, 1, 1);
    _fpositionentity(e, 30, 20, 0, 0);
    _fsetanimkey(e, 10, 1, 0, 0);
    _fpositionentity(e, 99, 0, 0, 0);
    show(6, _faddanimseq(e, 10));
    show(7, _faddanimseq(e, 4));
    show(8, _fextractanimseq(e, 5, 10, 0));
    show(9, _fextractanimseq(e, 0, 10, 7));
    show(10, _fanimseq(e));
    show(11, _fanimlength(e));
    show(12, _fanimating(e));

    _fanimate(e, 1, -1, 0, 0);
    show(13, milli(_fanimtime(e)));
    show(14, _fanimlength(e));
    show(15, _fanimating(e));
    show(16, milli(_fentityx(e, 0)));
    show(17, milli(_fentityyaw(e, 0)));
    show(18, milli(_fgetmatelement(e, 1, 1)));

    // The cut sequence holds frame 10 as its frame 5, and nothing at its start.
    _fanimate(e, 3, 1, 2, 0);
    show(20, _fanimseq(e));
    show(21, _fanimlength(e));
    show(22, milli(_fentityx(e, 0)));
    // Speed 0 poses and stops; a sequence without keys leaves the pose.
    _fanimate(e, 1, 0, 0, 0);
    show(23, _fanimating(e));
    show(24, milli(_fentityx(e, 0)));
    show(25, milli(_fentityyaw(e, 0)));
    _fpositionentity(e, 7, 0, 0, 0);
    _fanimate(e, 2, 0, 1, 0);
    show(26, _fanimseq(e));
    show(27, milli(_fentityx(e, 0)));
    // An unknown sequence is ignored; mode 0 at speed 0 stops.
    _fanimate(e, 1, 1, 9, 0);
    show(28, _fanimseq(e));
    _fanimate(e, 1, 1, 0, 0);
    show(29, _fanimating(e));
    _fanimate(e, 0, 0, 0, 0);
    show(30, _fanimating(e));
    show(31, _fanimseq(e));
    // A transition sets the start time (the end, backwards) and leaves the pose to the update.
    _fanimate(e, 1, -1, 0, 5);
    show(32, _fanimating(e));
    show(33, milli(_fanimtime(e)));
    show(34, milli(_fentityx(e, 0)));

    // A copy shares the sequences and starts stopped at sequence 0.
    int copy = _fcopyentity(e, 0);
    show(40, _fanimseq(copy));
    show(41, _fanimlength(copy));
    show(42, _fanimating(copy));
    _fanimate(copy, 3, 1, 2, 0);
    show(43, _fanimlength(copy));
    show(44, milli(_fentityx(copy, 0)));
    show(45, milli(_fentityx(e, 0)));

    // An animator made for a parent animates its children's keys.
    int root = _fcreatepivot(0);
    int child = _fcreatepivot(root);
    _fsetanimkey(child, 0, 1, 0, 0);
    _fpositionentity(child, 0, 5, 0, 0);
    _fsetanimkey(child, 8, 1, 0, 0);
    show(50, _faddanimseq(root, 8));
    show(51, _faddanimseq(child, 3));
    _fanimate(root, 1, -1, 0, 0);
    show(52, milli(_fentityy(child, 0)));
    _fanimate(root, 1, 0, 0, 0);
    show(53, milli(_fentityy(child, 0)));
    show(54, _fanimseq(child));
    show(99, 0);
}
