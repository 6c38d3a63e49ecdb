/* Record types, vector types, Dim arrays and data entries laid out as compiled programs lay
   them out, with helpers that print results as "stmt LINE VALUE". */
#ifndef RECORDS_H
#define RECORDS_H

#include "vexil.h"

typedef struct vx_obj {
    int* fields;
    struct vx_obj* next;
    struct vx_obj* previous;
    void* type;
    int references;
} vx_obj;

/* A record type of N fields; each sentinel starts as an empty list. */
#define RECORD_TYPE(name, n, ...)      \
    static struct {                    \
        int kind;                      \
        vx_obj live, free;             \
        int count;                     \
        void* field_types[n];          \
    } name = {5,                       \
              {0, &name.live, &name.live, 0, -1}, \
              {0, &name.free, &name.free, 0, -1}, \
              n,                       \
              {__VA_ARGS__}}

#define VECTOR_TYPE(name, count, element) \
    static struct {                       \
        int kind, elements;               \
        void* element_type;               \
    } name = {6, count, element}

#define DIM_ARRAY(name, kind, d)          \
    static struct {                       \
        int* elements;                    \
        int element_kind, dimensions;     \
        int scales[d];                    \
    } name = {0, kind, d, {0}}

typedef struct {
    int kind;
    const void* value;
} data_entry;

static inline void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static inline vx_str text(const char* constant) { return __vxStrConst((void*)constant); }
/* 0 when the string holds exactly `expected`; consumes the string. */
static inline int differs(vx_str string, const char* expected) { return __vxStrCompare(string, text(expected)) != 0; }

#endif
