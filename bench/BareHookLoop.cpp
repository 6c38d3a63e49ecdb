/*
 * Sets up a 32-bit x86 Unicorn engine with one code page and one stack page, and counts how often
 * a hook fires on a lone ret that a guest loop calls. The constructor writes the code and installs
 * the hook once; run resets only the counter and ESP, so it can be repeated.
 */
#include "bench/BareHookLoop.h"

#include <unicorn/unicorn.h>

#include <stdexcept>
#include <string>

#include "bench/GuestCode.h"

namespace vexil::bench {
namespace {

constexpr uint32_t kCodePage = 0x1000;
// Halfway into the code page, at 0x1800, so the loop's own code must fit in the 0x800 bytes before
// it.
constexpr uint32_t kTarget = kCodePage + 0x800;
constexpr uint32_t kStackPage = 0x2000;

void expectOk(uc_err err, const char* what) {
    if (err != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

}  // namespace

BareHookLoop::BareHookLoop(uint32_t calls) {
    expectOk(uc_open(UC_ARCH_X86, UC_MODE_32, &uc_), "uc_open");
    expectOk(uc_mem_map(uc_, kCodePage, 0x1000, UC_PROT_READ | UC_PROT_EXEC), "map code");
    expectOk(uc_mem_map(uc_, kStackPage, 0x1000, UC_PROT_READ | UC_PROT_WRITE), "map stack");

    GuestCode code(kCodePage);
    code.callLoop(kTarget, calls);
    loopEnd_ = code.here();
    code.ret();
    expectOk(uc_mem_write(uc_, kCodePage, code.bytes().data(), code.bytes().size()), "write code");
    const uint8_t ret = 0xC3;
    expectOk(uc_mem_write(uc_, kTarget, &ret, 1), "write target");

    uc_hook hook;
    // Equal begin and end addresses limit the hook to the target instruction.
    expectOk(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&onTarget), this, kTarget, kTarget),
             "hook the target");
}

BareHookLoop::~BareHookLoop() { uc_close(uc_); }

void BareHookLoop::onTarget(uc_struct* uc, uint64_t, uint32_t, void* opaque) {
    uint32_t esp;
    uc_reg_read(uc, UC_X86_REG_ESP, &esp);
    static_cast<BareHookLoop*>(opaque)->hits_ += esp != 0;
}

uint64_t BareHookLoop::run() {
    hits_ = 0;
    // Starts at 0x2FF0, near the top of the page, because calls push downwards.
    uint32_t esp = kStackPage + 0x1000 - 16;
    expectOk(uc_reg_write(uc_, UC_X86_REG_ESP, &esp), "set ESP");
    expectOk(uc_emu_start(uc_, kCodePage, loopEnd_, 0, 0), "run the loop");
    return hits_;
}

}  // namespace vexil::bench
