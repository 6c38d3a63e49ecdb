// A freed brush no longer exists, in every mode; BrushTexture checks its texture too.
#include "records.h"

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int brush = _fcreatebrush(255, 255, 255);
    _fbrushalpha(brush, 0.5f);
    show(1, brush != 0);
    _ffreebrush(brush);
    _fbrushalpha(brush, 0.5f);
    show(99, 0);
}
