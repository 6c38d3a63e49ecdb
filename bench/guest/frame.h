/* The size of the frame benchmark, shared by its program module and its host side. */
#ifndef FRAME_H
#define FRAME_H
#define FRAME_BENCH_OBJECTS 2000
#define FRAME_BENCH_FRAMES 100
#endif
