#include "loops.h"

/* The loop bodies are serial recurrences: no closed form, nothing to vectorise. KEEP(mix)
   makes each iteration's value observable. */
#define INT_LOOP(KEEP)                                      \
    unsigned state = 12345, mix = 0;                        \
    for (int i = 0; i < iterations; ++i) {                  \
        state = state * 1103515245u + 12345u;               \
        mix += (state >> 16) ^ (unsigned)i;                 \
        mix = (mix << 3) | (mix >> 29);                     \
        KEEP(mix);                                          \
    }                                                       \
    return (int)(state ^ mix);

/* An empty asm the compiler must assume reads and changes `value`: no store needed. */
#define KEEP_IN_REGISTER(value) __asm__ volatile("" : "+r"(value))
#define KEEP_ON_STACK(value) stackSink = (value)
#define KEEP_IN_GLOBAL(value) globalSink = (value)

static volatile unsigned globalSink;

int benchIntLoop(int iterations) {
    volatile unsigned stackSink __attribute__((unused));
    INT_LOOP(KEEP_ON_STACK)
}

int benchIntLoopRegisterSink(int iterations) { INT_LOOP(KEEP_IN_REGISTER) }

int benchIntLoopGlobalSink(int iterations) { INT_LOOP(KEEP_IN_GLOBAL) }

float benchFloatLoop(int iterations) {
    float x = 0.5f, sum = 0.0f;
    for (int i = 0; i < iterations; ++i) {
        x = x * 0.999f + 0.25f;
        sum = sum * 0.5f + x * (float)(i & 7);
    }
    return sum;
}

/* Entry of the program module; unused. */
void __MAIN(void) {}
