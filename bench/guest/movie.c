/* Plays the benchmark clip (640 x 480, in the working folder) to its end twice: at its own size
   on a 640 x 480 display, then stretched over a 1024 x 768 display. Statements 1 to 4 mark the
   phases; a clip that does not open or plays short ends the program before the last one. */
#include "movie.h"
#include "vexil.h"

static int play(int width, int height) {
    int movie = _fopenmovie(__vxStrConst((void*)MOVIE_BENCH_CLIP));
    int frames = 0;
    while (_fdrawmovie(movie, 0, 0, width, height)) ++frames;
    _fclosemovie(movie);
    return frames;
}

void __MAIN(void) {
    _fgraphics(640, 480, 32, 2);
    __vxDebugStmt(1, 0);
    if (play(-1, -1) != MOVIE_BENCH_FRAMES) return;
    __vxDebugStmt(2, 0);
    _fgraphics(1024, 768, 32, 2);
    __vxDebugStmt(3, 0);
    if (play(1024, 768) != MOVIE_BENCH_FRAMES) return;
    __vxDebugStmt(4, 0);
}
