// LoadImage and LoadBuffer of the BMP and PNG fixtures (linked beside the module by the
// build): a 24-bit BMP checked pixel by pixel against the file's own bytes, PNG pixels at known
// places, resampling to a buffer's size, type detection from content, and files that are no
// image (cut short, missing) giving 0.
#include "records.h"

static vx_str fixture(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

// Pixels of `image` that differ from the 127 x 64 24-bit BMP fixture, decoded here from its
// bottom-up rows of 384 bytes after a 54-byte header.
static int bmpMismatches(int image) {
    int file = _freadfile(fixture("images/bmpsuite_rgb24.bmp"));
    int buffer = _fimagebuffer(image, 0);
    int mismatches = 0;
    for (int row = 0; row < 64; ++row) {
        _fseekfile(file, 54 + (63 - row) * 384);
        for (int x = 0; x < 127; ++x) {
            int blue = _freadbyte(file), green = _freadbyte(file), red = _freadbyte(file);
            int argb = (int)(0xFF000000u | (unsigned)(red << 16 | green << 8 | blue));
            if (_freadpixel(x, row, buffer) != argb) ++mismatches;
        }
    }
    _fclosefile(file);
    return mismatches;
}

// Writes the first `bytes` bytes of a fixture to `name`.
static void writePrefix(const char* from, const char* name, int bytes) {
    int in = _freadfile(fixture(from)), out = _fwritefile(text(name));
    for (int i = 0; i < bytes; ++i) _fwritebyte(out, _freadbyte(in));
    _fclosefile(in);
    _fclosefile(out);
}

void __MAIN(void) {
    int bmp = _floadimage(fixture("images/bmpsuite_rgb24.bmp"));
    show(1, _fimagewidth(bmp));
    show(2, _fimageheight(bmp));
    show(3, bmpMismatches(bmp));

    // RGBA PNG: alpha is dropped by the display's format, and the file's gamma (1.0) is
    // corrected for the screen (2.2), so 0x08 reads 0x35 and 0x06 reads 0x2E. Its interlaced
    // twin gives the same pixels.
    int png = _floadimage(fixture("images/pngsuite_basn6a08.png"));
    int pngBuffer = _fimagebuffer(png, 0);
    show(10, _fimagewidth(png));
    show(11, _freadpixel(0, 0, pngBuffer));
    show(12, _freadpixel(16, 8, pngBuffer));
    int interlaced = _fimagebuffer(_floadimage(fixture("images/pngsuite_basi6a08.png")), 0);
    int differing = 0;
    for (int i = 0; i < 32 * 32; ++i) differing += _freadpixel(i % 32, i / 32, interlaced) != _freadpixel(i % 32, i / 32, pngBuffer);
    show(13, differing);

    // LoadBuffer at the image's own size copies it exactly, filter or not; at twice the size
    // without the filter each pixel becomes a 2 x 2 block.
    int same = _fcreateimage(32, 32, 1);
    show(20, _floadbuffer(_fimagebuffer(same, 0), fixture("images/pngsuite_basn6a08.png")));
    show(21, _freadpixel(5, 27, _fimagebuffer(same, 0)) == _freadpixel(5, 27, pngBuffer));
    show(22, _freadpixel(16, 8, _fimagebuffer(same, 0)) == _freadpixel(16, 8, pngBuffer));
    _ftformfilter(0);
    int twice = _fcreateimage(254, 128, 1);
    int twiceBuffer = _fimagebuffer(twice, 0), bmpBuffer = _fimagebuffer(bmp, 0);
    _fsetbuffer(twiceBuffer);
    _forigin(7, 7);  // LoadBuffer ignores the origin and keeps it
    show(23, _floadbuffer(twiceBuffer, fixture("images/bmpsuite_rgb24.bmp")));
    _forigin(0, 0);
    int blocks = 0;
    for (int y = 0; y < 64; y += 9) {
        for (int x = 0; x < 127; x += 7) {
            int pixel = _freadpixel(x, y, bmpBuffer);
            blocks += _freadpixel(2 * x, 2 * y, twiceBuffer) == pixel && _freadpixel(2 * x + 1, 2 * y + 1, twiceBuffer) == pixel;
        }
    }
    show(24, blocks);  // 8 rows x 19 columns checked
    _fsetbuffer(_ffrontbuffer());

    // The type comes from the content, whatever the name says.
    _fcopyfile(fixture("images/bmpsuite_rgb24.bmp"), text("bmp.png"));
    int renamed = _floadimage(text("bmp.png"));
    show(30, _fimagewidth(renamed));
    show(31, bmpMismatches(renamed));
    _fdeletefile(text("bmp.png"));

    // A file cut short, an empty file and a missing file are no image.
    writePrefix("images/pngsuite_basn6a08.png", "cut.png", 150);  // of 184 bytes
    show(40, _floadimage(text("cut.png")));
    show(41, _floadbuffer(0, text("cut.png")));
    writePrefix("images/bmpsuite_rgb24.bmp", "cut.bmp", 3000);
    show(42, _floadimage(text("cut.bmp")));
    writePrefix("images/bmpsuite_rgb24.bmp", "empty.bmp", 0);
    show(43, _floadimage(text("empty.bmp")));
    show(44, _floadimage(text("missing.png")));
    show(45, _floadanimimage(text("missing.png"), 8, 8, 0, 1));
    _fdeletefile(text("cut.png"));
    _fdeletefile(text("cut.bmp"));
    _fdeletefile(text("empty.bmp"));
}
