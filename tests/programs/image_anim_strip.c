// LoadAnimImage cuts frames from the 127 x 64 BMP fixture in 32 x 32 cells (3 columns, 2 rows):
// frames from `first` on, row by row; asking for one frame more than the strip has is an error.
#include "records.h"

static vx_str fixture(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    int whole = _floadimage(fixture("images/bmpsuite_rgb24.bmp"));
    int wholeBuffer = _fimagebuffer(whole, 0);
    int frames = _floadanimimage(fixture("images/bmpsuite_rgb24.bmp"), 32, 32, 0, 6);
    show(1, frames != 0);
    show(2, _fimagewidth(frames) * 100 + _fimageheight(frames));
    // Each frame holds its cell: compare a few pixels of every one.
    int matching = 0;
    for (int frame = 0; frame < 6; ++frame) {
        int buffer = _fimagebuffer(frames, frame);
        int left = frame % 3 * 32, top = frame / 3 * 32;
        for (int i = 0; i < 32; i += 5) matching += _freadpixel(i, 31 - i, buffer) == _freadpixel(left + i, top + 31 - i, wholeBuffer);
    }
    show(3, matching);  // 6 frames x 7 pixels

    // Starting at frame 4: cell (1, 1), then (2, 1).
    _fautomidhandle(1);
    int tail = _floadanimimage(fixture("images/bmpsuite_rgb24.bmp"), 32, 32, 4, 2);
    show(10, _freadpixel(3, 4, _fimagebuffer(tail, 0)) == _freadpixel(35, 36, wholeBuffer));
    show(11, _freadpixel(3, 4, _fimagebuffer(tail, 1)) == _freadpixel(67, 36, wholeBuffer));
    show(12, _fimagexhandle(tail) * 100 + _fimageyhandle(tail));

    show(20, _floadanimimage(fixture("images/bmpsuite_rgb24.bmp"), 32, 32, 0, 7));
    show(99, 0);
}
