/* The benchmark loops as a 32-bit executable: `loops32 NAME ITERATIONS` runs the loop NAME
   21 times and prints the best time of one run in seconds. */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "loops.h"

static double now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec + (double)time.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int iterations = 0;
    if (sscanf(argv[2], "%d", &iterations) != 1) return 2;
    double best = 1e9;
    volatile float sink = 0;
    for (int run = 0; run < 21; ++run) {
        double start = now();
        if (strcmp(argv[1], "benchIntLoop") == 0)
            sink += (float)benchIntLoop(iterations);
        else if (strcmp(argv[1], "benchIntLoopGlobalSink") == 0)
            sink += (float)benchIntLoopGlobalSink(iterations);
        else if (strcmp(argv[1], "benchFloatLoop") == 0)
            sink += benchFloatLoop(iterations);
        else
            return 2;
        double taken = now() - start;
        if (taken < best) best = taken;
    }
    printf("%.9f\n", best);
    return 0;
}
