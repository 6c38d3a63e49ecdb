// An entity can't become a child of its own descendant.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(320, 240, 0, 2);
    int a = _fcreatepivot(0);
    int b = _fcreatepivot(a);
    int c = _fcreatepivot(b);
    _fentityparent(c, a, 1);
    show(1, _fcountchildren(a));
    _fentityparent(a, b, 1);
    show(99, 0);
}
