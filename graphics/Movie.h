// A movie: a video file decoded frame by frame into a canvas of the movie's size, with its
// sound (when the program has an audio driver) played as a stream of the audio kit.
//
// Any container and codec FFmpeg decodes will do. Decoding is synchronous: each step decodes
// the next video frame and converts it into the canvas's pixel format. The end of the stream
// or a decoding error ends playing for good.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vexil::graphics {

class Canvas;
class GraphicsDriver;

class Movie {
public:
    // Opens `path` and creates the movie's canvas through `driver`; null when the file can't be
    // read as a movie, its frame size is not in 1 .. Canvas::kMaxSide or the canvas can't be made.
    static std::unique_ptr<Movie> open(GraphicsDriver& driver, const std::string& path);
    // Stops the sound and frees the canvas.
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool playing() const { return playing_; }
    // The canvas holding the latest frame, or null when it is gone.
    Canvas* canvas() const;

    // Decodes the next video frame into the canvas. False, with playing false from then on,
    // at the end of the stream or on a decoding error.
    bool nextFrame();

    struct Decoder;

private:
    Movie(GraphicsDriver& driver, std::unique_ptr<Decoder> decoder, int width, int height, uint32_t canvas);

    GraphicsDriver& driver_;
    std::unique_ptr<Decoder> decoder_;
    int width_, height_;
    uint32_t canvas_;
    bool playing_ = true;
};

}  // namespace vexil::graphics
