// Pixel-exact and rectangle overlap tests. Stmt lines give the case, values 1 or 0.
#include "records.h"

// A w x h image, all mask colour but the white pixels at the given places.
static int dots(int w, int h, int count, const int* places) {
    int image = _fcreateimage(w, h, 1);
    for (int i = 0; i < count; ++i) _fwritepixel(places[2 * i], places[2 * i + 1], 0xFFFFFF, _fimagebuffer(image, 0));
    return image;
}

void __MAIN(void) {
    _fgraphics(64, 48, 32, 2);
    static const int corner[] = {2, 2}, centre[] = {1, 1}, far[] = {35, 1};
    int a = dots(3, 3, 1, corner);  // set pixel at 2, 2
    int b = dots(3, 3, 1, centre);  // set pixel at 1, 1
    int wide = dots(40, 3, 1, far);  // set pixel at 35, 1, in the second mask word

    // b placed at x, y puts its pixel at x + 1, y + 1; a's pixel is at 2, 2. In every case the
    // rectangles overlap.
    static const int cases[][3] = {
        {1, 1, 1},  // the same pixel
        {2, 1, 0},  // one to the right
        {1, 2, 0},  // one below
        {2, 2, 0},  // diagonal neighbours: no pixel is shared
        {0, 0, 0},
    };
    for (int i = 0; i < 5; ++i) show(10 + (unsigned)i, _fimagescollide(a, 0, 0, 0, b, cases[i][0], cases[i][1], 0));
    // Either order, and with handles moving the rectangles.
    show(20, _fimagescollide(b, 1, 1, 0, a, 0, 0, 0));
    _fhandleimage(b, 1, 1);
    show(21, _fimagescollide(a, 0, 0, 0, b, 2, 2, 0));
    show(22, _fimagescollide(a, 0, 0, 0, b, 3, 2, 0));
    _fhandleimage(b, 0, 0);

    // Across mask words: the wide image's pixel is bit 3 of word 1 of its row.
    static const int wideCases[][3] = {{34, 0, 1}, {35, 0, 0}, {33, 0, 0}, {34, -1, 0}, {34, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        show(30 + (unsigned)i, _fimagescollide(wide, 0, 0, 0, b, wideCases[i][0], wideCases[i][1], 0));
        show(40 + (unsigned)i, _fimagescollide(b, wideCases[i][0], wideCases[i][1], 0, wide, 0, 0, 0));
    }
    // The wide image placed left of b's pixel, reaching it with its far pixel.
    show(45, _fimagescollide(b, 10, 5, 0, wide, -24, 5, 0));
    show(46, _fimagescollide(b, 10, 5, 0, wide, -25, 5, 0));

    // Drawing on a frame after its mask exists keeps the mask current.
    _fwritepixel(1, 1, 0xFFFFFF, _fimagebuffer(a, 0));
    show(50, _fimagescollide(a, 0, 0, 0, b, 0, 0, 0));
    _fsetbuffer(_fimagebuffer(a, 0));
    _fcls();
    _fsetbuffer(_ffrontbuffer());
    show(51, _fimagescollide(a, 0, 0, 0, b, 0, 0, 0));

    // Rectangle tests ignore pixels: two fully masked images still overlap.
    int blank1 = _fcreateimage(4, 4, 1), blank2 = _fcreateimage(4, 4, 1);
    show(60, _fimagesoverlap(blank1, 0, 0, blank2, 3, 3));
    show(61, _fimagesoverlap(blank1, 0, 0, blank2, 4, 0));
    show(62, _fimagescollide(blank1, 0, 0, 0, blank2, 3, 3, 0));
    show(63, _fimagerectoverlap(blank1, 10, 10, 13, 13, 1, 1));
    show(64, _fimagerectoverlap(blank1, 10, 10, 14, 10, 1, 1));
    static const int rects[][9] = {
        {0, 0, 4, 4, 3, 3, 1, 1, 1},
        {0, 0, 4, 4, 4, 0, 1, 1, 0},
        {0, 0, 4, 4, 0, -1, 1, 1, 0},
        {0, 0, 0, 4, 0, 0, 1, 1, 0},
        {5, 5, 1, 1, 0, 0, 10, 10, 1},
    };
    for (int i = 0; i < 5; ++i) {
        const int* r = rects[i];
        show(70 + (unsigned)i, _frectsoverlap(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]) == r[8]);
    }

    // Against a rectangle, pixel-exact: the wide image's pixel is at 35, 1.
    static const int rectCases[][5] = {
        {35, 1, 1, 1, 1}, {36, 1, 4, 1, 0}, {0, 0, 35, 3, 0}, {0, 0, 36, 2, 1}, {33, 0, 3, 1, 0}, {-10, -10, 100, 100, 1},
    };
    for (int i = 0; i < 6; ++i) {
        const int* r = rectCases[i];
        show(80 + (unsigned)i, _fimagerectcollide(wide, 0, 0, 0, r[0], r[1], r[2], r[3]) == r[4]);
    }
}
