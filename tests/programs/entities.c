// The scene graph from program code: pivots in a hierarchy, names and searches, positions and
// angles through a turned and scaled parent, reparenting, TForm, pointing, copies, and a freed
// parent taking its children's handles with it. Floats print in thousandths.
#include "records.h"

static int milli(float value) { return (int)(value * 1000.0f + (value < 0 ? -0.5f : 0.5f)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int root = _fcreatepivot(0);
    int child = _fcreatepivot(root);
    int hand = _fcreatepivot(child);
    _fnameentity(root, text("root"));
    _fnameentity(hand, text("hand"));
    show(1, _fgetparent(child) == root);
    show(2, _fgetparent(root));
    show(3, _fcountchildren(root));
    show(4, _fgetchild(root, 1) == child);
    show(5, _ffindchild(root, text("hand")) == hand);
    show(6, _ffindchild(root, text("root")) == root);
    show(7, _ffindchild(root, text("HAND")));
    show(8, !differs(_fentityname(hand), "hand"));
    show(9, !differs(_fentityname(child), ""));

    // A parent turned left at (10, 0, 0) carries its child 5 ahead of it to (5, 0, 0).
    _fpositionentity(root, 10, 0, 0, 0);
    _frotateentity(root, 0, 90, 0, 0);
    _fpositionentity(child, 0, 0, 5, 0);
    show(10, milli(_fentityx(child, 1)));
    show(11, milli(_fentityz(child, 1)));
    show(12, milli(_fentityz(child, 0)));
    show(13, milli(_fentityyaw(child, 1)));
    show(14, milli(_fentityyaw(child, 0)));
    show(15, milli(_fgetmatelement(child, 3, 0)));
    show(16, milli(_fgetmatelement(child, 2, 0)));
    // Moves follow the entity's own axes: forward is -x after a left turn.
    _fmoveentity(root, 0, 0, 1);
    show(17, milli(_fentityx(root, 0)));
    _ftranslateentity(root, 0, 2, 0, 0);
    show(18, milli(_fentityy(child, 1)));
    // A global scale of 1 under a parent scaled by 2 keeps the child's own units.
    _fscaleentity(root, 2, 2, 2, 0);
    _fscaleentity(child, 1, 1, 1, 1);
    _fpositionentity(hand, 0, 0, 1, 0);
    show(19, milli(_fentitydistance(child, hand)));

    // Reparenting keeps the world position, or with global 0 the local one.
    int other = _fcreatepivot(0);
    _fpositionentity(other, 3, 4, 5, 0);
    _fentityparent(other, root, 1);
    show(20, milli(_fentityx(other, 1)) == 3000 && milli(_fentityy(other, 1)) == 4000 &&
                 milli(_fentityz(other, 1)) == 5000);
    show(21, _fgetchild(root, 2) == other);
    float localX = _fentityx(other, 0);
    _fentityparent(other, 0, 0);
    show(22, _fentityx(other, 0) == localX && _fcountchildren(root) == 1);

    // Carrying a point out of the parent's space and back into the child's.
    _ftformpoint(0, 0, 1, root, 0);
    show(30, milli(_ftformedx()));
    show(31, milli(_ftformedy()));
    show(32, milli(_ftformedz()));
    _ftformvector(0, 0, 1, root, 0);
    show(33, milli(_ftformedx()));
    _ftformnormal(0, 0, 1, root, 0);
    show(34, milli(_ftformedx()));
    show(35, milli(_fvectoryaw(1, 0, 0)));
    show(36, milli(_fvectorpitch(0, 1, 0)));

    // Pointing down and ahead is a pitch of 45; turning 36 times by 10 comes back round.
    int eye = _fcreatepivot(0);
    int target = _fcreatepivot(0);
    _fpositionentity(target, 0, -1, 1, 0);
    _fpointentity(eye, target, 0);
    show(40, milli(_fentitypitch(eye, 0)));
    show(41, milli(_fdeltapitch(eye, target)));
    _fpositionentity(target, -1, -1, 0, 0);
    show(42, milli(_fdeltayaw(eye, target)));
    _frotateentity(eye, 0, 30, 0, 0);
    for (int n = 0; n < 36; ++n) _fturnentity(eye, 0, 10, 0, 0);
    show(43, milli(_fentityyaw(eye, 0)));
    _faligntovector(eye, 1, 0, 0, 3, 1);
    show(44, milli(_fentityyaw(eye, 0)));

    // A copy is deep and gets handles of its own; freeing the original leaves it whole.
    int copy = _fcopyentity(root, 0);
    int copiedHand = _ffindchild(copy, text("hand"));
    show(50, copiedHand != 0 && copiedHand != hand);
    show(51, milli(_fentityx(copy, 0)));
    _fhideentity(root);
    _fshowentity(root);
    _ffreeentity(root);
    show(52, _fgetparent(_fgetparent(copiedHand)) == copy);
    show(53, _fcountchildren(copy));
    show(54, milli(_fentityx(child, 0)));
    show(99, 0);
}
