// Files that are not playable movies (or that would make it read other files), a clip cut short, and an unknown movie handle.
#include "records.h"

static vx_str clip(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics(320, 240, 32, 2);
    show(1, _fopenmovie(clip("movies/missing.avi")));
    show(2, _fopenmovie(clip("movies/garbage.avi")));
    show(3, _fopenmovie(clip("movies/header.mkv")));
    show(4, _fopenmovie(clip("movies/huge.mkv")));  // wider than any canvas
    show(5, _fopenmovie(clip("movies")));           // a folder
    show(6, _fopenmovie(clip("movies/list.ffconcat")));

    // A clip cut short plays what it has, then ends.
    int movie = _fopenmovie(clip("movies/truncated.mkv"));
    show(10, movie != 0);
    int frames = 0;
    while (frames < 100 && _fdrawmovie(movie, 0, 0, -1, -1)) ++frames;
    show(11, frames > 0 && frames < 8);
    show(12, _fmovieplaying(movie));

    // Closing twice, or closing what never was, is ignored.
    _fclosemovie(movie);
    _fclosemovie(movie);
    _fclosemovie(0);
    _fclosemovie(123456);
    _fmoviewidth(movie);
    show(99, 0);
}
