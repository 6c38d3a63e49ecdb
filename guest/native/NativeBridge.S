// The bridge between the runtime's 64-bit code and program code in the 32-bit code segment.
// It is assembled as data and runs only from its copy at VX_NATIVE_BRIDGE_BASE, below 4 GiB,
// where 32-bit far jumps reach it; its state lives at VX_NATIVE_CONTEXT.
#include "guest/native/NativeLayout.h"

#define ABS(label) (VX_NATIVE_BRIDGE_BASE + ((label) - vexil_native_bridge_start))
#define CTX(field) (VX_NATIVE_CONTEXT + VX_CTX_##field)

    .section .rodata
    .balign 16
    .globl vexil_native_bridge_start, vexil_native_bridge_end, vexil_native_enter, vexil_native_bridge
    .globl vexil_native_exit32, vexil_native_ret32, vexil_native_interrupt32
vexil_native_bridge_start:

// uint32_t enter(uint32_t entry, uint32_t esp): runs program code at `entry` on the stack at
// `esp`, whose top holds the exit address. 0 when it returned there, 1 when a runtime call
// abandoned it.
    .code64
vexil_native_enter:
    push %rbp
    push %rbx
    push %r12
    push %r13
    push %r14
    push %r15
    sub $8, %rsp
    mov %rsp, CTX(HOST_RSP)
    fnstcw CTX(HOST_CW)
    stmxcsr CTX(HOST_MXCSR)
    fldcw CTX(PROGRAM_CW)
    ldmxcsr CTX(PROGRAM_MXCSR)
    mov $VX_DS, %eax
    mov %eax, %ds
    mov %eax, %es
    mov %edi, %edi
    mov %esi, %esp
    pushq $VX_CS32
    push %rdi
    xor %eax, %eax
    xor %ebx, %ebx
    xor %ecx, %ecx
    xor %edx, %edx
    xor %esi, %esi
    xor %edi, %edi
    xor %ebp, %ebp
    lretq

// The program returned from its entry.
    .code32
vexil_native_exit32:
    ljmp $VX_CS64, $ABS(exit64)
    .code64
exit64:
    mov CTX(HOST_RSP), %rsp
    fnstcw CTX(PROGRAM_CW)
    stmxcsr CTX(PROGRAM_MXCSR)
    fldcw CTX(HOST_CW)
    ldmxcsr CTX(HOST_MXCSR)
    xor %eax, %eax
leave_host:
    add $8, %rsp
    pop %r15
    pop %r14
    pop %r13
    pop %r12
    pop %rbx
    pop %rbp
    ret

// A stub jumped here with its index in eax and the program's stack as it called: the return
// address at [esp], the arguments above it.
vexil_native_bridge:
    mov %esp, CTX(GUEST_ESP)
    mov %esi, CTX(GUEST_ESI)
    mov %edi, CTX(GUEST_EDI)
    mov CTX(HOST_RSP), %rsp
    fnstcw CTX(PROGRAM_CW)
    stmxcsr CTX(PROGRAM_MXCSR)
    fldcw CTX(HOST_CW)
    ldmxcsr CTX(HOST_MXCSR)
    mov %eax, %edi
    mov CTX(GUEST_ESP), %esi
    call *CTX(DISPATCH)
    bt $VX_RESULT_ABANDON_BIT, %rax
    jc abandon
    bt $VX_RESULT_FLOAT_BIT, %rax
    jnc 1f
    mov %eax, CTX(FLOAT)
    flds CTX(FLOAT)
1:  fldcw CTX(PROGRAM_CW)
    ldmxcsr CTX(PROGRAM_MXCSR)
    mov CTX(GUEST_ESI), %esi
    mov CTX(GUEST_EDI), %edi
    mov CTX(GUEST_ESP), %esp
    ljmpl *CTX(RETURN_FAR)
abandon:
    mov $1, %eax
    jmp leave_host

    .code32
vexil_native_ret32:
    ret

// An interrupt pushed the interrupted EIP and sent the program here: every register, the flags
// and the x87 and SSE state survive the call of the interrupt stub.
vexil_native_interrupt32:
    pushf
    cld
    pusha
    mov %esp, %ebp
    sub $512, %esp
    and $-16, %esp
    fxsave (%esp)
    fninit
    mov $(VX_NATIVE_STUB_BASE + VX_NATIVE_INTERRUPT_STUB * VX_NATIVE_STUB_SIZE), %eax
    call *%eax
    fxrstor (%esp)
    mov %ebp, %esp
    popa
    popf
    ret
vexil_native_bridge_end:
    .section .note.GNU-stack, "", @progbits
