// Dim arrays, vectors and data statements through the basic module.
#include "records.h"

RECORD_TYPE(Thing, 1, __vxIntType);
VECTOR_TYPE(TwoStrings, 2, __vxStrType);
DIM_ARRAY(line, 1, 1);
DIM_ARRAY(grid, 2, 2);
DIM_ARRAY(names, 3, 1);
DIM_ARRAY(things, 5, 1);
DIM_ARRAY(never, 3, 1);

// Each entry pairs a kind with a value: 1 is an integer, 2 the bits of a float, 4 a string. Kind 0
// closes the list.
static const data_entry data[] = {
    {1, (const void*)42}, {2, (const void*)0x402CCCCD /* 2.7 */}, {2, (const void*)0xC02CCCCD /* -2.7 */},
    {4, "12abc"},         {4, " 3.5"},                            {1, (const void*)-7},
    {0, 0},
};

void __MAIN(void) {
    line.scales[0] = 10;
    __vxDimArray(&line);
    show(1, line.scales[0]);
    line.elements[10] = 5;
    // Scales go in as the highest index of each dimension, so this grid has (3 + 1) * (4 + 1) = 20
    // cells, and element 19 read below is the last.
    grid.scales[0] = 3;
    grid.scales[1] = 4;
    __vxDimArray(&grid);
    show(2, grid.scales[0] * 100 + grid.scales[1]);
    show(3, grid.elements[19]);
    __vxUndimArray(&never);
    show(4, never.elements == 0);

    // Re-dimensioning a string array releases its strings and starts from empty cells.
    names.scales[0] = 2;
    __vxDimArray(&names);
    __vxStrStore(&names.elements[0], text("a"));
    __vxStrStore(&names.elements[2], text("c"));
    _fruntimestats();
    __vxUndimArray(&names);
    show(10, names.elements == 0);
    names.scales[0] = 4;
    __vxDimArray(&names);
    show(11, names.elements[0] + names.elements[2] + names.elements[4]);
    _fruntimestats();

    // An object array holds counted references.
    things.scales[0] = 1;
    __vxDimArray(&things);
    // The cell still holds its reference while the Things are deleted, so the statistics are taken
    // on both sides of the Undim that drops it.
    __vxObjStore((vx_obj**)&things.elements[1], __vxObjNew(&Thing));
    __vxObjDeleteEach(&Thing);
    _fruntimestats();
    __vxUndimArray(&things);
    _fruntimestats();

    // Vectors.
    int* pair = __vxVecAlloc(&TwoStrings);
    show(20, pair[0] + pair[1]);
    // Only the second cell is filled, so the free meets one empty cell and one string.
    __vxStrStore(&pair[1], text("b"));
    __vxVecFree(pair, &TwoStrings);
    _fruntimestats();

    // Reading data across kinds.
    __vxRestore((void*)data);
    // Each read moves on one entry, whatever its kind: 42, 2.7, -2.7 and "12abc" are read as
    // integers, " 3.5" as a float (times 10 is 35) and -7 as a string.
    show(30, __vxReadInt());
    show(31, __vxReadInt());
    show(32, __vxReadInt());
    show(33, __vxReadInt());
    show(34, (int)(__vxReadFloat() * 10));
    show(35, differs(__vxReadStr(), "-7"));
    __vxRestore((void*)&data[1]);
    show(36, differs(__vxReadStr(), "2.7"));
    __vxRestore((void*)data);
    show(37, (int)__vxReadFloat());
    show(38, differs(__vxReadStr(), "2.7"));
    __vxRestore((void*)&data[3]);
    show(39, differs(__vxReadStr(), "12abc"));
}
