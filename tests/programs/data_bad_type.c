// An entry of a kind that does not exist.
#include "records.h"

static const data_entry data[] = {{1, (const void*)1}, {3, (const void*)2}, {0, 0}};

void __MAIN(void) {
    __vxRestore((void*)data);
    show(1, __vxReadInt());
    __vxReadFloat();
    show(2, 0);
}
