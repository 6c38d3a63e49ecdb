// Fixed addresses of the native backend's own code and state, shared by the bridge's assembly
// and the C++ side. All of it lies in the stub area, below 4 GiB, so that 32-bit far jumps
// reach it.
#pragma once

// Stubs: `mov eax, index; jmp far 0x33:bridge`, 16 bytes each; the last one is the interrupt's.
#define VX_NATIVE_STUB_BASE 0x10000
#define VX_NATIVE_STUB_SIZE 16
#define VX_NATIVE_STUB_COUNT 3072
#define VX_NATIVE_INTERRUPT_STUB (VX_NATIVE_STUB_COUNT - 1)
// The bridge's code (a copy of the assembled blob), read + execute.
#define VX_NATIVE_BRIDGE_BASE 0x1C000
#define VX_NATIVE_BRIDGE_LIMIT 0x2000
// The bridge's state, one read + write page the runtime's accessors do not reach.
#define VX_NATIVE_CONTEXT 0x1F000

#define VX_CS32 0x23
#define VX_CS64 0x33
#define VX_DS 0x2B

// Offsets of the bridge's state from VX_NATIVE_CONTEXT.
#define VX_CTX_HOST_RSP 0x00   // the runtime's stack while program code runs
#define VX_CTX_DISPATCH 0x08   // uint64_t (*)(uint32_t index, uint32_t esp)
#define VX_CTX_GUEST_ESP 0x10  // the program's registers across a runtime call
#define VX_CTX_GUEST_ESI 0x14
#define VX_CTX_GUEST_EDI 0x18
#define VX_CTX_PROGRAM_CW 0x1C  // x87 control word and MXCSR of the program and of the runtime
#define VX_CTX_PROGRAM_MXCSR 0x20
#define VX_CTX_HOST_CW 0x24
#define VX_CTX_HOST_MXCSR 0x28
#define VX_CTX_FLOAT 0x2C       // a float result on its way to the x87 stack
#define VX_CTX_RETURN_FAR 0x30  // m16:32 of the 32-bit `ret` after a runtime call

// Results of the dispatcher: the value in the low half, these flags above.
#define VX_RESULT_FLOAT_BIT 32
#define VX_RESULT_ABANDON_BIT 33

#ifndef __ASSEMBLER__
#include <cstdint>

extern "C" {
// The assembled bridge, copied to VX_NATIVE_BRIDGE_BASE; the offsets name its entry points.
extern const uint8_t vexil_native_bridge_start[];
extern const uint8_t vexil_native_bridge_end[];
extern const uint8_t vexil_native_enter[];        // uint32_t (uint32_t entry, uint32_t esp): 0 returned, 1 abandoned
extern const uint8_t vexil_native_bridge[];       // 64-bit side of a stub
extern const uint8_t vexil_native_exit32[];       // return address of a program call
extern const uint8_t vexil_native_ret32[];        // `ret` back into the program
extern const uint8_t vexil_native_interrupt32[];  // where an interrupt sends the program
}
#endif
