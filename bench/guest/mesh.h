/* The mesh benchmark program's sizes: a grid of GRID x GRID quads, two triangles each. */
#ifndef BENCH_MESH_H
#define BENCH_MESH_H

#define MESH_BENCH_GRID 224
#define MESH_BENCH_VERTICES ((MESH_BENCH_GRID + 1) * (MESH_BENCH_GRID + 1))
#define MESH_BENCH_TRIANGLES (MESH_BENCH_GRID * MESH_BENCH_GRID * 2)

#endif
