// The runtime error compiled code raises through __vxNullObjEx().
#include "records.h"

void __MAIN(void) {
    show(1, 0);
    __vxNullObjEx();
    show(2, 0);
}
