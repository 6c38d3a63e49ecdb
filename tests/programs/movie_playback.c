// Clips of eight solid-coloured frames (made by make_movie_clips.sh) played on 16, 24 and
// 32-bit displays: each frame at the movie's size, stretched, shrunk or over the edges, then the end of the
// clip. stmt lines are depth * 1000 + check; 1 means the pixels had the frame's colour.
#include "records.h"

static const int colours[8] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff, 0xff00ff, 0xffffff, 0x808080};

static vx_str clip(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

static int distance(int a, int b) { return a > b ? a - b : b - a; }

// Every channel of the pixel at x, y within `tolerance` of the colour.
static int near(int x, int y, int rgb, int tolerance) {
    int pixel = _freadpixel(x, y, 0);
    for (int shift = 0; shift < 24; shift += 8)
        if (distance((pixel >> shift) & 255, (rgb >> shift) & 255) > tolerance) return 0;
    return 1;
}

static int black(int x, int y) { return near(x, y, 0, 0); }

// Plays the clip through, checking each frame; shows the frames drawn and the state after.
static void play(unsigned at, const char* name, int tolerance) {
    int movie = _fopenmovie(clip(name));
    show(at + 1, movie != 0);
    show(at + 2, _fmoviewidth(movie));
    show(at + 3, _fmovieheight(movie));
    show(at + 4, _fmovieplaying(movie));
    int frames = 0, allNear = 1;
    for (;;) {
        _fcls();
        int colour = colours[frames & 7];
        if (frames % 4 == 0) {  // the movie's own size at 0, 0
            if (!_fdrawmovie(movie, 0, 0, -1, -1)) break;
            allNear &= near(0, 0, colour, tolerance) && near(63, 47, colour, tolerance) && black(64, 0) &&
                       black(0, 48);
        } else if (frames % 4 == 1) {  // stretched over the whole 320 x 240 display
            if (!_fdrawmovie(movie, 0, 0, 320, 240)) break;
            allNear &= near(0, 0, colour, tolerance) && near(160, 120, colour, tolerance) &&
                       near(319, 239, colour, tolerance);
        } else if (frames % 4 == 2) {  // shrunk to 16 x 12 at 100, 100
            if (!_fdrawmovie(movie, 100, 100, 16, 12)) break;
            allNear &= near(100, 100, colour, tolerance) && near(115, 111, colour, tolerance) && black(99, 100) &&
                       black(116, 111) && black(115, 112);
        } else {  // hanging over the left, right and bottom edges
            if (!_fdrawmovie(movie, -50, 200, 500, 100)) break;
            allNear &= near(0, 239, colour, tolerance) && near(319, 200, colour, tolerance) && black(0, 199);
        }
        ++frames;
    }
    show(at + 5, frames);
    show(at + 6, allNear);
    // After the end nothing more is drawn, for good.
    show(at + 7, black(0, 0) && black(160, 120));
    show(at + 8, _fmovieplaying(movie));
    show(at + 9, _fdrawmovie(movie, 0, 0, -1, -1));
    show(at + 10, black(0, 0));
    _fclosemovie(movie);
    _fclosemovie(movie);  // an unknown movie is ignored
}

void __MAIN(void) {
    static const int depths[3] = {16, 24, 32};
    for (int i = 0; i < 3; ++i) {
        _fgraphics(320, 240, depths[i], 2);
        _fclscolor(0, 0, 0);
        play(depths[i] * 1000, "movies/colours.mkv", 8);         // lossless RGB: exact but for 565
        play(depths[i] * 1000 + 100, "movies/colours.avi", 12);  // YUV 4:2:0
    }
    // A movie belongs to its display: after Graphics its handle is gone.
    int movie = _fopenmovie(clip("movies/colours.mkv"));
    _fgraphics(320, 240, 32, 2);
    _fmovieplaying(movie);
    show(99, 0);
}
