// LoadAnimImage checks its frame count before anything else, in every mode.
#include "records.h"

void __MAIN(void) {
    _floadanimimage(text("missing.bmp"), 8, 8, 0, 0);
    show(99, 0);
}
