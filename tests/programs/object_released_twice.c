// Releasing an object that has already gone back to the free list.
#include "records.h"

RECORD_TYPE(Thing, 1, __vxIntType);

void __MAIN(void) {
    vx_obj* thing = __vxObjNew(&Thing);
    __vxObjDelete(thing);
    show(1, __vxObjCompare(thing, 0));
    __vxObjRelease(thing);
    show(2, 0);
}
