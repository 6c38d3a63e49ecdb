// The emulator's hook round trip on its own: a minimal Unicorn setup that calls a hooked
// one-byte `ret` in a loop, with a callback that only reads ESP.
#pragma once

#include <cstdint>

struct uc_struct;

namespace vexil::bench {

class BareHookLoop {
public:
    explicit BareHookLoop(uint32_t calls);
    ~BareHookLoop();
    BareHookLoop(const BareHookLoop&) = delete;
    BareHookLoop& operator=(const BareHookLoop&) = delete;

    // Runs the loop once; returns how many times the hook ran.
    uint64_t run();

private:
    static void onTarget(uc_struct* uc, uint64_t address, uint32_t size, void* self);

    uc_struct* uc_ = nullptr;
    uint32_t loopEnd_ = 0;
    uint64_t hits_ = 0;
};

}  // namespace vexil::bench
