// Image frames drawn on a 32-bit buffer: masked and solid with handles, rectangles, tiling on
// the grid through the drawing place, handles and auto-mid-handle, copies, grabs, saving, and
// freeing the image whose frame is the current buffer. Stmt values are pixels' ARGB.
#include "records.h"

#define RED (int)0xFFFF0000
#define BLUE (int)0xFF0000FF

// A w x h image: black (the mask colour) with a red w-2 x h-2 inside.
static int framed(int w, int h) {
    int image = _fcreateimage(w, h, 1);
    _fsetbuffer(_fimagebuffer(image, 0));
    _fcolor(255, 0, 0);
    _frect(1, 1, w - 2, h - 2, 1);
    _fsetbuffer(_ffrontbuffer());
    return image;
}

static void clearTo(int red, int green, int blue) {
    _fviewport(0, 0, 64, 48);
    _fclscolor(red, green, blue);
    _fcls();
}

void __MAIN(void) {
    _fgraphics(64, 48, 32, 2);
    int image = framed(4, 4);

    // The handle is taken off the drawing place; masked drawing leaves the black rim out.
    clearTo(0, 0, 255);
    _fhandleimage(image, 1, 1);
    show(1, _fimagexhandle(image) * 10 + _fimageyhandle(image));
    _fdrawimage(image, 10, 10, 0);
    show(2, _freadpixel(10, 10, 0) == RED && _freadpixel(11, 11, 0) == RED);
    show(3, _freadpixel(9, 9, 0) == BLUE && _freadpixel(12, 12, 0) == BLUE);
    _fdrawblock(image, 20, 20, 0);
    show(4, _freadpixel(19, 19, 0));
    show(5, _freadpixel(22, 22, 0));
    // The buffer's origin is added.
    _forigin(30, 0);
    _fdrawblock(image, 1, 1, 0);
    _forigin(0, 0);
    show(6, _freadpixel(30, 0, 0));
    show(7, _freadpixel(31, 1, 0) == RED);

    // Rectangles of the frame: masked skips the black part.
    clearTo(0, 0, 255);
    _fhandleimage(image, 0, 0);
    _fdrawimagerect(image, 0, 0, 0, 0, 2, 2, 0);
    show(10, _freadpixel(0, 0, 0) == BLUE && _freadpixel(1, 1, 0) == RED && _freadpixel(2, 2, 0) == BLUE);
    _fdrawblockrect(image, 5, 0, 2, 2, 2, 2, 0);
    show(11, _freadpixel(5, 0, 0) == RED && _freadpixel(6, 1, 0) == (int)0xFF000000);

    // Tiling a 4 x 4 frame at 1, 2 with handle 1, 1 puts tile corners at 0 + 4k, 1 + 4k, over
    // the whole viewport 10, 10, 20 x 20 and nowhere else.
    clearTo(0, 0, 255);
    _fhandleimage(image, 1, 1);
    _fviewport(10, 10, 20, 20);
    _ftileblock(image, 1, 2, 0);
    _fviewport(0, 0, 64, 48);
    int corners = 0, insides = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            int corner = x % 4 == 0 && y % 4 == 1;
            corners += corner && _freadpixel(x, y, 0) == (int)0xFF000000;
            insides += x % 4 == 1 && y % 4 == 2 && _freadpixel(x, y, 0) == RED;
        }
    }
    show(20, corners);  // 5 x 5
    show(21, insides);  // 5 x 5
    show(22, _freadpixel(9, 10, 0) == BLUE && _freadpixel(30, 29, 0) == BLUE && _freadpixel(12, 9, 0) == BLUE);
    // Masked tiling leaves the rim's colour through.
    clearTo(0, 0, 255);
    _ftileimage(image, 0, 0, 0);
    show(23, _freadpixel(3, 3, 0) == BLUE && _freadpixel(4, 4, 0) == RED && _freadpixel(63, 47, 0) == BLUE);

    // MaskImage: now red is transparent and black is drawn.
    clearTo(0, 0, 255);
    _fmaskimage(image, 255, 0, 0);
    _fdrawimage(image, 1, 1, 0);
    show(30, _freadpixel(0, 0, 0));
    show(31, _freadpixel(1, 1, 0) == BLUE);
    _fmaskimage(image, 0, 0, 0);

    // Handles: MidHandle, and AutoMidHandle for images made afterwards.
    int odd = _fcreateimage(5, 7, 2);
    _fmidhandle(odd);
    show(40, _fimagexhandle(odd) * 10 + _fimageyhandle(odd));
    _fautomidhandle(1);
    int centred = _fcreateimage(9, 4, 1);
    show(41, _fimagexhandle(centred) * 10 + _fimageyhandle(centred));
    _fautomidhandle(0);

    // CopyImage keeps the pixels, the handle and the mask colour, in a separate canvas.
    _fmaskimage(image, 0, 0, 255);
    int copy = _fcopyimage(image);
    show(50, copy != image && _fimagebuffer(copy, 0) != _fimagebuffer(image, 0));
    show(51, _fimagexhandle(copy) * 10 + _fimageyhandle(copy));
    show(52, _freadpixel(2, 2, _fimagebuffer(copy, 0)) == RED);
    clearTo(0, 0, 255);
    _fhandleimage(copy, 0, 0);
    _fdrawimage(copy, 0, 0, 0);
    show(53, _freadpixel(0, 0, 0));  // black is no longer the mask
    _fmaskimage(image, 0, 0, 0);

    // GrabImage copies the buffer at the place the image would be drawn.
    clearTo(0, 255, 0);
    _fcolor(255, 255, 0);
    _fplot(40, 40);
    int grab = _fcreateimage(3, 3, 1);
    _fhandleimage(grab, 1, 1);
    _fgrabimage(grab, 40, 40, 0);
    show(60, _freadpixel(1, 1, _fimagebuffer(grab, 0)));
    show(61, _freadpixel(0, 0, _fimagebuffer(grab, 0)));

    // SaveImage writes the frame as SaveBuffer does.
    int tiny = _fcreateimage(1, 1, 1);
    _fwritepixel(0, 0, 0x123456, _fimagebuffer(tiny, 0));
    show(70, _fsaveimage(tiny, text("tiny.bmp"), 0));

    // Freeing the image whose frame is the current buffer makes the front buffer current.
    _fsetbuffer(_fimagebuffer(copy, 0));
    _ffreeimage(copy);
    show(80, _fgraphicsbuffer() == _ffrontbuffer());
    _ffreeimage(copy);  // no longer an image: ignored
    _ffreeimage(0);

    // Frameless images are allowed and have no size.
    int empty = _fcreateimage(8, 8, 0);
    show(90, empty != 0);
    // Sizes no canvas can have give 0.
    show(91, _fcreateimage(0, 8, 1));
    show(92, _fcreateimage(100000, 8, 1));
}
