// Image handles are checked in every mode; a freed image no longer exists.
#include "records.h"

void __MAIN(void) {
    int image = _fcreateimage(4, 4, 1);
    show(1, _fimagewidth(image));
    _ffreeimage(image);
    _ffreeimage(image);  // FreeImage ignores what is not an image
    _fdrawimage(image, 0, 0, 0);
    show(99, 0);
}
