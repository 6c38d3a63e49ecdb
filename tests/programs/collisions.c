// A ball swept into the edge of a box stops just short of it; both keep a record of the
// contact, read back through the collision queries. Picks along lines, a scaled entity's axis
// and a camera's viewport, line of sight past an obscurer, and a collision index out of range.
// Floats print in thousandths.
#include "records.h"

static int milli(float value) { return (int)(value * 1000.0f + (value < 0 ? -0.5f : 0.5f)); }

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int box = _fcreatepivot(0);
    _fpositionentity(box, 0, 0, 10, 0);
    _fentitytype(box, 2, 0);
    _fentitybox(box, -1, -1, -1, 2, 2, 2);
    int ball = _fcreatepivot(0);
    _fentityradius(ball, 0.5f);
    _fpositionentity(ball, 1.3f, 0, 5, 0);
    _fentitytype(ball, 1, 0);
    _fcollisions(1, 2, 3, 1);
    _fpositionentity(ball, 1.3f, 0, 15, 0);
    _fupdateworld(1);
    show(1, _fcountcollisions(ball));
    show(2, _fcollisionentity(ball, 1) == box);
    show(3, milli(_fcollisionx(ball, 1)));
    show(4, milli(_fcollisiony(ball, 1)));
    show(5, milli(_fcollisionz(ball, 1)));
    show(6, milli(_fcollisionnx(ball, 1)));
    show(7, milli(_fcollisionny(ball, 1)));
    show(8, milli(_fcollisionnz(ball, 1)));
    show(9, milli(_fcollisiontime(ball, 1)));
    show(10, _fcollisionsurface(ball, 1));
    show(11, _fcollisiontriangle(ball, 1));
    show(12, _fentitycollided(ball, 2) == box);
    show(13, _fentitycollided(ball, 1));
    show(14, _fentitycollided(box, 1) == ball);
    show(15, milli(_fentityz(ball, 0)));
    show(16, _fgetentitytype(ball));
    // The next update sweeps from there: the ball did not move, so nothing is recorded.
    _fupdateworld(1);
    show(17, _fcountcollisions(ball));
    // Without table entries the ball passes.
    _fclearcollisions();
    _fpositionentity(ball, 1.3f, 0, 15, 0);
    _fupdateworld(1);
    show(18, milli(_fentityz(ball, 0)));

    // Picks: the box's near face, then a miss that keeps the point.
    _fentitypickmode(box, 3, 1);
    show(20, _flinepick(0, 0, 0, 0, 0, 20, 0) == box);
    show(21, milli(_fpickedz()));
    show(22, milli(_fpickednz()));
    show(23, milli(_fpickedtime()));
    show(24, _fpickedentity() == box);
    show(25, _fpickedsurface());
    show(26, _fpickedtriangle());
    show(27, _flinepick(0, 0, 0, 0, 20, 0, 0));
    show(28, milli(_fpickedtime()));
    show(29, milli(_fpickedz()));
    show(30, _fpickedentity());
    // A sphere pick touches the face half a unit earlier.
    show(31, _flinepick(0, 0, 0, 0, 0, 20, 0.5f) == box);
    show(32, milli(_fpickedtime()));
    show(33, milli(_fpickedz()));
    // EntityPick reaches range times the entity's scale along its forward axis.
    int eye = _fcreatepivot(0);
    _fpositionentity(eye, 0, 0, 4, 0);
    show(34, _fentitypick(eye, 3));
    _fscaleentity(eye, 2, 2, 2, 0);
    show(35, _fentitypick(eye, 3) == box);
    show(36, milli(_fpickedtime()));
    // CameraPick through the viewport's centre runs along the camera's forward axis; through a
    // corner it passes the box.
    int camera = _fcreatecamera(0);
    show(37, _fcamerapick(camera, 160, 120) == box);
    show(38, milli(_fpickedz()));
    show(39, _fcamerapick(camera, 0, 0));

    // Line of sight past the box, which obscures until it says otherwise.
    int target = _fcreatepivot(0);
    _fpositionentity(target, 0, 0, 20, 0);
    show(40, _fentityvisible(eye, target));
    _fpositionentity(target, 5, 0, 20, 0);
    show(41, _fentityvisible(eye, target));
    _fpositionentity(target, 0, 0, 20, 0);
    _fentitypickmode(box, 3, 0);
    show(42, _fentityvisible(eye, target));

    // A type set recursively reaches the children.
    int child = _fcreatepivot(eye);
    _fentitytype(eye, 3, 1);
    show(50, _fgetentitytype(child));
    _fentitytype(eye, 4, 0);
    show(51, _fgetentitytype(eye) * 10 + _fgetentitytype(child));

    show(99, 0);
    _fcollisionx(ball, 1);
}
