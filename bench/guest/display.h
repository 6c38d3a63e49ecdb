/* Sizes shared by the display benchmark program and its host side. */
#pragma once

#define DISPLAY_BENCH_PIXEL_PASSES 5
#define DISPLAY_BENCH_FLIPS 200
