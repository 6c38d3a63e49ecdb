// Objects through the basic module: lists, counted references, zombies, handles, text forms.
#include "records.h"

RECORD_TYPE(Thing, 3, __vxIntType, __vxFltType, __vxStrType);
RECORD_TYPE(Other, 1, __vxIntType);
RECORD_TYPE(Link, 2, __vxIntType, &Link);
VECTOR_TYPE(ThreeStrings, 3, __vxStrType);
RECORD_TYPE(Holder, 1, &ThreeStrings);

static vx_obj *a, *b, *c, *loop, *spare;

static vx_obj* newThing(int number) {
    vx_obj* object = __vxObjNew(&Thing);
    object->fields[0] = number;
    return object;
}

// The ints of Thing's objects in list order, as decimal digits: 1, 2, 3 gives 123.
static int order(void) {
    int digits = 0;
    for (vx_obj* o = __vxObjFirst(&Thing); o; o = __vxObjNext(o)) digits = digits * 10 + o->fields[0];
    return digits;
}

static int orderBackwards(void) {
    int digits = 0;
    for (vx_obj* o = __vxObjLast(&Thing); o; o = __vxObjPrev(o)) digits = digits * 10 + o->fields[0];
    return digits;
}

void __MAIN(void) {
    __vxObjStore(&a, newThing(1));
    __vxObjStore(&b, newThing(2));
    __vxObjStore(&c, newThing(3));
    show(1, order());
    show(2, __vxObjLast(&Thing) == c);
    show(3, a->references);  // the list and the variable
    __vxObjStore(&a, a);
    show(4, a->references);
    _fruntimestats();

    // Moving within the list.
    __vxObjInsBefore(c, a);
    show(10, order());
    __vxObjInsAfter(c, b);
    show(11, order());
    __vxObjInsBefore(b, b);
    show(12, order());
    show(13, orderBackwards());

    // Deleted while referenced: a zombie that equals null and is skipped.
    __vxObjDelete(b);
    show(20, __vxObjCompare(b, 0));
    show(21, __vxObjCompare(a, 0));
    show(22, order());
    show(23, __vxObjToHandle(b));
    show(24, differs(__vxObjToStr(b), "[NULL]"));
    show(25, b->references);
    __vxObjDelete(b);  // deleting again does nothing
    _fruntimestats();
    __vxObjStore(&b, 0);  // the last reference: back to the free list
    _fruntimestats();

    // Handles: the same for one object, gone with the object, never reused.
    int handle = __vxObjToHandle(a);
    show(30, __vxObjToHandle(a) == handle);
    show(31, __vxObjFromHandle(handle, &Thing) == a);
    show(32, __vxObjFromHandle(handle, &Other) == 0);
    show(33, __vxObjFromHandle(handle + 100, &Thing) == 0);
    __vxObjDelete(a);
    show(34, __vxObjFromHandle(handle, &Thing) == 0);
    __vxObjStore(&a, newThing(4));
    show(35, __vxObjToHandle(a) > handle);
    show(36, __vxObjToHandle(c) > __vxObjToHandle(a));

    // Text forms.
    a->fields[1] = 0x40200000;  // 2.5
    __vxStrStore(&a->fields[2], text("hi"));
    show(40, differs(__vxObjToStr(a), "[4,2.5,\"hi\"]"));
    show(41, differs(__vxObjToStr(c), "[3,0.0,\"\"]"));
    __vxObjStore(&spare, __vxObjNew(&Link));
    __vxObjStore((vx_obj**)&spare->fields[1], spare);
    show(42, differs(__vxObjToStr(spare), "[0,[ROOT]]"));
    vx_obj* chain = spare;
    for (int i = 1; i <= 9; ++i) {
        vx_obj* link = __vxObjNew(&Link);
        link->fields[0] = i;
        __vxObjStore((vx_obj**)&chain->fields[1], link);
        chain = link;
    }
    show(43, differs(__vxObjToStr(spare), "[0,[1,[2,[3,[4,[5,[6,[7,....]]]]]]]]"));

    // For Each deleting the current object, then Delete Each.
    __vxObjDeleteEach(&Thing);
    for (int i = 1; i <= 5; ++i) __vxObjStore(&spare, newThing(i));
    int visited = 0;
    for (int more = __vxObjEachFirst(&loop, &Thing); more; more = __vxObjEachNext(&loop)) {
        visited = visited * 10 + loop->fields[0];
        if (loop->fields[0] % 2) __vxObjDelete(loop);
    }
    show(50, visited);
    show(51, order());
    show(52, loop == 0);

    // A zombie held only by the object before it does not stop Delete Each.
    __vxObjDeleteEach(&Link);
    vx_obj* first = __vxObjNew(&Link);
    vx_obj* second = __vxObjNew(&Link);
    __vxObjNew(&Link);
    __vxObjStore((vx_obj**)&first->fields[1], second);
    __vxObjDelete(second);
    __vxObjDeleteEach(&Link);
    show(60, __vxObjFirst(&Link) == 0);

    // Vector fields: allocated with the object, their strings released with it.
    vx_obj* holder = __vxObjNew(&Holder);
    int* strings = (int*)holder->fields[0];
    __vxStrStore(&strings[0], text("one"));
    __vxStrStore(&strings[2], text("three"));
    show(70, strings[1]);
    _fruntimestats();
    __vxObjDelete(holder);
    __vxObjStore(&spare, 0);
    __vxObjStore(&a, 0);
    __vxObjStore(&c, 0);
    __vxObjDeleteEach(&Thing);
    _fruntimestats();
}
