// A game of a bundle made --with-movies: draws the first frame of the movie shipped beside it and
// saves it; saves nothing when the movie can't be opened.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }

void __MAIN(void) {
    _fgraphics(128, 96, 32, 2);
    int movie = _fopenmovie(s("colours.mkv"));
    if (!movie) return;
    _fdrawmovie(movie, 0, 0, 128, 96);
    _fsavebuffer(_ffrontbuffer(), s("framemovie.bmp"));
}
