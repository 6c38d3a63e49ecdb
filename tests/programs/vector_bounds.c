// The runtime error compiled code raises through __vxVecBoundsEx().
#include "records.h"

void __MAIN(void) {
    show(1, 0);
    __vxVecBoundsEx();
    show(2, 0);
}
