// The runtime error compiled code raises through __vxArrayBoundsEx().
#include "records.h"

void __MAIN(void) {
    show(1, 0);
    __vxArrayBoundsEx();
    show(2, 0);
}
