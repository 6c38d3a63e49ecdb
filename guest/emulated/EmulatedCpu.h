// The embedded x86-32 CPU that runs program code, with its call stubs into the runtime.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "guest/GuestAddress.h"
#include "guest/GuestFault.h"
#include "guest/GuestMemory.h"
#include "guest/HostFunction.h"

struct uc_struct;

namespace vexil::guest {

// x87 control words: single precision, round to nearest, every exception masked (program code),
// and the 53-bit default.
constexpr uint16_t kProgramFpuControl = 0x007F;
constexpr uint16_t kDefaultFpuControl = 0x027F;

class GuestCpu {
public:
    GuestCpu();
    ~GuestCpu();
    GuestCpu(const GuestCpu&) = delete;
    GuestCpu& operator=(const GuestCpu&) = delete;

    GuestMemory& memory() { return *memory_; }

    // A stub that calls `function` when program code calls it. The same thunk gets the same stub.
    GuestAddr stubFor(const HostFunction& function);
    // Zeroed, 4-aligned runtime data (type descriptors and similar) at a fixed address.
    GuestAddr allocateRuntimeData(uint32_t size);
    // Maps the code block (read, write, execute) and returns its base.
    GuestAddr mapCodeBlock(uint32_t size);

    void setFpuControl(uint16_t control);
    uint16_t fpuControl();

    // Calls a program function without arguments until it returns. Exceptions thrown by the runtime
    // functions it calls are rethrown here (the program's frames are abandoned, never unwound);
    // a fault of the program code is returned.
    std::optional<FaultKind> call(GuestAddr entry);

private:
    struct Dispatch;
    static void onStub(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onInterrupt(uc_struct* uc, uint32_t number, void* self);
    static bool onInvalidAccess(uc_struct* uc, int type, uint64_t address, int size, int64_t value, void* self);
    FaultKind classifyAccessFault(uint64_t address);

    uc_struct* uc_ = nullptr;
    std::unique_ptr<GuestMemory> memory_;
    std::vector<HostFunction> stubs_;
    GuestAddr runtimeDataNext_ = kRuntimeDataBase + 16;  // the first cells hold the float result slot
    std::exception_ptr pending_;
    std::optional<FaultKind> fault_;
    std::optional<uint64_t> faultAddress_;
    bool codeMapped_ = false;
};

}  // namespace vexil::guest
