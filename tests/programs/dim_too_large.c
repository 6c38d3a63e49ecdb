// A Dim array larger than the address space ends the program instead of wrapping around.
#include "records.h"

DIM_ARRAY(huge, 1, 2);

void __MAIN(void) {
    huge.scales[0] = 99999;
    huge.scales[1] = 99999;
    show(1, 0);
    __vxDimArray(&huge);
    show(2, 0);
}
