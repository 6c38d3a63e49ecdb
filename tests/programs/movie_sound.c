// A clip with a tone played to its end while the sound is captured (the test measures the file).
#include "records.h"

static vx_str clip(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics(320, 240, 32, 2);
    int movie = _fopenmovie(clip("movies/sound.mkv"));
    show(1, movie != 0);
    int frames = 0;
    while (_fdrawmovie(movie, 0, 0, -1, -1)) {
        ++frames;
        _fdelay(100);  // the clip's frame rate: the tone plays meanwhile
    }
    show(2, frames);
    _fdelay(300);
    _fclosemovie(movie);
}
