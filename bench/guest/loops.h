/* Benchmark loops compiled twice: into a program module and into the benchmark binary. */
#ifndef VEXIL_BENCH_LOOPS_H
#define VEXIL_BENCH_LOOPS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Integer mixing; each iteration stores to a volatile stack slot. */
int benchIntLoop(int iterations);
/* The same loop without any memory access. */
int benchIntLoopRegisterSink(int iterations);
/* The same loop storing to a volatile global instead. */
int benchIntLoopGlobalSink(int iterations);
/* x87 multiply-add recurrence. */
float benchFloatLoop(int iterations);

#ifdef __cplusplus
}
#endif

#endif
