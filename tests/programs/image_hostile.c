// Hostile image files written by the program: shapes that once crashed FreeImage's readers (an
// HDR with a negative height, an ICO whose bitmap has 64 bits per pixel, PSDs with depth 64 and
// with raw data marked RLE) or kept them busy (XBMs cut short, an OpenEXR with a field at its
// maximum, a TGA declaring far more pixels than it holds). LoadImage, LoadAnimImage and
// LoadBuffer give 0 for each, and the program goes on loading a good file.
#include "records.h"

static int out;

static void bytes(const unsigned char* data, int count) {
    for (int i = 0; i < count; ++i) _fwritebyte(out, data[i]);
}
static void chars(const char* data) {
    while (*data) _fwritebyte(out, (unsigned char)*data++);
}
static void repeat(int byte, int count) {
    for (int i = 0; i < count; ++i) _fwritebyte(out, byte);
}

static void hdrNegativeHeight(void) {
    out = _fwritefile(text("negative.hdr"));
    chars("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y -5 +X 8\n");
    repeat(0x80, 8 * 5 * 4);
    _fclosefile(out);
}

// One 8 x 8 icon whose bitmap header declares 64 bits per pixel, with that much data.
static void ico64(void) {
    static const unsigned char header[] = {0, 0, 1, 0, 1, 0,                              // directory
                                           8, 8, 0, 0, 1, 0, 64, 0, 0x48, 2, 0, 0, 22, 0, 0, 0,  // entry
                                           40, 0, 0, 0, 8, 0, 0, 0, 16, 0, 0, 0, 1, 0, 64, 0};
    out = _fwritefile(text("deep.ico"));
    bytes(header, sizeof header);
    repeat(0, 40 - 16);
    repeat(0x55, 8 * 8 * 8 + 8 * 4);
    _fclosefile(out);
}

// An 8 x 8 RGB Photoshop file of `depth` bits per channel marked with `compression`, holding
// raw planes.
static void psd(const char* name, int depth, int compression) {
    static const unsigned char signature[] = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3,
                                              0,   0,   0,   8,   0, 0, 0, 8};
    out = _fwritefile(text(name));
    bytes(signature, sizeof signature);
    _fwritebyte(out, 0), _fwritebyte(out, depth), _fwritebyte(out, 0), _fwritebyte(out, 3);
    repeat(0, 12);  // no colour mode data, image resources or layers
    _fwritebyte(out, 0), _fwritebyte(out, compression);
    repeat(0x81, 3 * 8 * 8 * (depth / 8));
    _fclosefile(out);
}

static void xbm(const char* name, int values) {
    out = _fwritefile(text(name));
    chars("#define cut_width 16\n#define cut_height 16\nstatic char cut_bits[] = {\n");
    for (int i = 0; i < values; ++i) chars(i ? ", 0x5a" : "0x5a");
    _fclosefile(out);
}

static void exr(void) {
    static const unsigned char header[] = {0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0, 'c', 'h', 'a', 'n', 'n', 'e', 'l', 's', 0,
                                           'c',  'h',  'l',  'i',  's', 't', 0, 0xFF, 0xFF, 0, 0};
    out = _fwritefile(text("field.exr"));
    bytes(header, sizeof header);
    chars("R");
    repeat(0, 20);
    _fclosefile(out);
}

// A run-length coded targa declaring 16384 x 4096 pixels, holding one run.
static void tgaLarge(void) {
    static const unsigned char header[] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x10, 24, 0};
    out = _fwritefile(text("large.tga"));
    bytes(header, sizeof header);
    repeat(0xFF, 64);
    _fclosefile(out);
}

void __MAIN(void) {
    hdrNegativeHeight();
    ico64();
    psd("deep.psd", 64, 0);
    psd("raw.psd", 8, 1);
    xbm("header.xbm", 0);
    xbm("half.xbm", 16);
    xbm("short.xbm", 31);
    exr();
    tgaLarge();
    static const char* const files[] = {"negative.hdr", "deep.ico", "deep.psd", "raw.psd", "header.xbm",
                                        "half.xbm",     "short.xbm", "field.exr", "large.tga"};
    int buffer = _fimagebuffer(_fcreateimage(16, 16, 1), 0);
    for (int i = 0; i < 9; ++i) {
        show(10 + i, _floadimage(text(files[i])));
        show(20 + i, _floadanimimage(text(files[i]), 4, 4, 0, 1));
        show(30 + i, _floadbuffer(buffer, text(files[i])));
        _fdeletefile(text(files[i]));
    }

    // A good file still loads.
    _fsaveimage(_fcreateimage(12, 7, 1), text("good.bmp"), 0);
    int good = _floadimage(text("good.bmp"));
    show(40, _fimagewidth(good));
    show(41, _floadbuffer(buffer, text("good.bmp")));
    _fdeletefile(text("good.bmp"));
}
