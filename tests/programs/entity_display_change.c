// The world and its entities last as long as the 3D display: opening another one frees them,
// and their handles are never given again.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int first = _fcreatepivot(0);
    _fgraphics3d(320, 240, 0, 2);
    int second = _fcreatepivot(0);
    show(1, second != first);
    _fcreatepivot(first);
    show(99, 0);
}
