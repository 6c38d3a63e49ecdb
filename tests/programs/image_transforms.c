// ScaleImage, RotateImage, ResizeImage and TFormImage with and without the filter, checked on
// the frames' pixels and handles.
#include "records.h"

// Writes `count` pixels of a w-wide frame from `pixels`, row by row.
static int imageOf(int w, int h, const int* pixels) {
    int image = _fcreateimage(w, h, 1);
    for (int i = 0; i < w * h; ++i) _fwritepixel(i % w, i / w, pixels[i], _fimagebuffer(image, 0));
    return image;
}

// Frame 0's pixels in rows, each shown on its own line with the low 24 bits.
static void showPixels(unsigned line, int image) {
    int buffer = _fimagebuffer(image, 0);
    for (int y = 0; y < _fimageheight(image); ++y) {
        for (int x = 0; x < _fimagewidth(image); ++x) show(line + (unsigned)(y * 10 + x), _freadpixel(x, y, buffer) & 0xFFFFFF);
    }
}

static void showShape(unsigned line, int image) {
    show(line, _fimagewidth(image));
    show(line + 1, _fimageheight(image));
    show(line + 2, _fimagexhandle(image));
    show(line + 3, _fimageyhandle(image));
}

static const int kThreeByTwo[] = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x060606};

void __MAIN(void) {
    _fgraphics(64, 48, 32, 2);
    _ftformfilter(0);

    // Doubling without the filter: each pixel becomes a 2 x 2 block; the handle doubles too.
    int scaled = imageOf(3, 2, kThreeByTwo);
    _fhandleimage(scaled, 1, 1);
    _fscaleimage(scaled, 2.0f, 2.0f);
    showShape(100, scaled);
    showPixels(1000, scaled);

    // A quarter turn clockwise about the handle 0, 0. The single-precision cosine is not quite
    // 0 and the corners are rounded outward, so the turned 3 x 2 image gains an empty column on
    // the left and an empty row on top (3 x 4); its handle is at the content's top-right corner.
    int turned = imageOf(3, 2, kThreeByTwo);
    _frotateimage(turned, 90.0f);
    showShape(200, turned);
    showPixels(2000, turned);

    // Mirroring with TFormImage, and ResizeImage to a size.
    int mirrored = imageOf(3, 2, kThreeByTwo);
    _ftformimage(mirrored, -1.0f, 0.0f, 0.0f, 1.0f);
    showShape(300, mirrored);
    showPixels(3000, mirrored);
    int resized = imageOf(3, 2, kThreeByTwo);
    _fresizeimage(resized, 6.0f, 1.0f);
    showShape(400, resized);

    // With the filter, a white 2 x 2 scaled by 2 blends toward the mask colour (black) at its
    // edges: 0x8F at the corners, 0xBF along the sides, white inside.
    _ftformfilter(1);
    static const int white[] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    int blended = imageOf(2, 2, white);
    _fscaleimage(blended, 2.0f, 2.0f);
    showShape(500, blended);
    showPixels(5000, blended);

    // A scale of 0 leaves nothing to make a canvas of: the frame stays as it was.
    _fscaleimage(blended, 0.0f, 1.0f);
    showShape(600, blended);

    // Transforming the image whose frame is the current buffer makes the front buffer current.
    _fsetbuffer(_fimagebuffer(resized, 0));
    _fscaleimage(resized, 1.0f, 1.0f);
    show(700, _fgraphicsbuffer() == _ffrontbuffer());
}
