/* Frames of program logic: 2,000 objects walked with For Each, each moved with a few float
   operations and a few command calls, FRAME_BENCH_FRAMES times. Statements 1 and 2 mark the
   start and the end of the frames. */
#include "frame.h"
#include "records.h"

RECORD_TYPE(Mover, 4, __vxFltType, __vxFltType, __vxFltType, __vxFltType);

void __MAIN(void) {
    for (int i = 0; i < FRAME_BENCH_OBJECTS; ++i) {
        float* cells = (float*)((vx_obj*)__vxObjNew(&Mover))->fields;
        cells[0] = (float)(i % 640);
        cells[1] = (float)(i % 480);
        cells[2] = 1.5f;
        cells[3] = 0.5f;
    }
    __vxDebugStmt(1, 0);
    for (int frame = 0; frame < FRAME_BENCH_FRAMES; ++frame) {
        for (vx_obj* o = __vxObjFirst(&Mover); o; o = __vxObjNext(o)) {
            float* cells = (float*)o->fields;
            cells[0] += cells[2] * 0.5f;
            cells[1] += cells[3] * 0.5f;
            if (cells[0] < 0 || cells[0] > 640) cells[2] = -cells[2];
            cells[3] = _fsin(cells[0]) * 2.0f + _fcos(cells[1]);
            cells[1] = _fsqr(cells[1] * cells[1]);
        }
    }
    __vxDebugStmt(2, 0);
}
