/* Shared by the movie benchmark program and its host side. */
#pragma once

#define MOVIE_BENCH_FRAMES 300
#define MOVIE_BENCH_CLIP "clip.mp4"
