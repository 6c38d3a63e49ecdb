// An array descriptor outside the program's memory is an access violation, not a host crash.
#include "records.h"

void __MAIN(void) {
    show(1, 0);
    __vxUndimArray((void*)0x40);
    show(2, 0);
}
