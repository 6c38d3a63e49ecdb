/* Sizes shared by the I/O benchmark program and its native counterpart. */
#pragma once

#define IO_BENCH_INTS 10000000
#define IO_BENCH_BANK_BYTES (16 << 20)
