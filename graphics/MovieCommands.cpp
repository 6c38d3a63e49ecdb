// Movie commands: opening, drawing the next frame into the current buffer, size and state
// queries, closing. Movie handles are checked in every mode.
#include "basic/StringArgument.h"
#include "graphics/GraphicsState.h"
#include "graphics/Movie.h"
#include "graphics/StretchCopy.h"
#include "host/Registrar.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "platform/LoadAttempt.h"
#include "sys/WindowsPaths.h"

namespace vexil::graphics {
namespace {

// Without an open display the lookup gives null too, so that case ends in the same error as an
// unknown handle. The return dereferences the pointer, so handleError must not come back.
Movie& requireMovie(int32_t handle) {
    GraphicsDriver* display = graphicsState().display.get();
    Movie* movie = display ? display->movie(uint32_t(handle)) : nullptr;
    if (!movie) handleError("Movie does not exist", uint32_t(handle));
    return *movie;
}

int32_t OpenMovie(vxStr* file) {
    StringArgument fileName(file);
    GraphicsDriver* display = graphicsState().display.get();
    LoadAttempt attempt("OpenMovie", fileName.text());
    // With no display this is 0 and takes the same failure path as an unplayable file.
    const uint32_t movie = display ? display->openMovie(sys::resolvePath(fileName.text())) : 0;
    return movie ? int32_t(movie) : attempt.failed("not a movie FFmpeg can play");
}

// Negative sizes stand for the movie's own.
int32_t DrawMovie(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height) {
    Movie& movie = requireMovie(handle);
    Canvas& target = requireBuffer(0);
    // Each call decodes one frame, so the program's calling rate sets the movie's speed. At the
    // end nothing is drawn and the buffer keeps its picture.
    if (movie.nextFrame()) {
        // Each side is chosen separately: a 320 x 240 movie drawn with width -1 and height 100
        // comes out 320 x 100.
        if (Canvas* frame = movie.canvas())
            stretchCopy(target, x, y, width < 0 ? movie.width() : width, height < 0 ? movie.height() : height, *frame);
    }
    pumpOrEnd();
    // The end shows only when a decode fails: with three frames, calls one to three return 1 and
    // the fourth returns 0.
    return movie.playing();
}

int32_t MovieWidth(int32_t handle) { return requireMovie(handle).width(); }
int32_t MovieHeight(int32_t handle) { return requireMovie(handle).height(); }
int32_t MoviePlaying(int32_t handle) { return requireMovie(handle).playing(); }

// Skips requireMovie, so without a display this does nothing.
void CloseMovie(int32_t handle) {
    if (GraphicsDriver* display = graphicsState().display.get()) display->closeMovie(uint32_t(handle));
}

}  // namespace

void linkMovieCommands(Registrar& r) {
    r.function<&OpenMovie>("%OpenMovie$file");
    r.function<&DrawMovie>("%DrawMovie%movie%x=0%y=0%w=-1%h=-1");
    r.function<&MovieWidth>("%MovieWidth%movie");
    r.function<&MovieHeight>("%MovieHeight%movie");
    r.function<&MoviePlaying>("%MoviePlaying%movie");
    r.function<&CloseMovie>("CloseMovie%movie");
}

}  // namespace vexil::graphics
