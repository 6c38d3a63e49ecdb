// Children count from 1; an index past the last child is an error in a debug run.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int parent = _fcreatepivot(0);
    int child = _fcreatepivot(parent);
    show(1, _fgetchild(parent, 1) == child);
    _fgetchild(parent, 2);
    show(99, 0);
}
