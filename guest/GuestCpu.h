// The embedded x86-32 CPU that runs program code, with its call stubs into the runtime.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guest/CodeWatch.h"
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

    // The engine that runs program code and its version, as "Unicorn 2.1.1".
    static std::string engineName();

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

    // Makes a running call() return FaultKind::Interrupted as soon as the program's code runs
    // (a runtime function it is in finishes first); a request made while no call runs
    // interrupts the next one. Safe from any thread.
    void requestInterrupt();

    // Where the program is, for reports: while a runtime function called by program code
    // runs, that function's stub and the call's return address; after call() came back with a
    // fault or an interruption, the instruction it stopped at (for a memory fault the emulator
    // knows only the start of the straight-line block that faulted), and after one that rethrew a
    // runtime function's exception, that function's stub and return address. Nothing otherwise.
    struct Position {
        std::optional<GuestAddr> stub;
        GuestAddr address = 0;
    };
    std::optional<Position> position() const;

private:
    struct Dispatch;
    std::optional<Position> hostCallPosition() const;
    static void onStub(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onInterrupt(uc_struct* uc, uint32_t number, void* self);
    static bool onInvalidAccess(uc_struct* uc, int type, uint64_t address, int size, int64_t value, void* self);
    FaultKind classifyAccessFault(uint64_t address);

    uc_struct* uc_ = nullptr;
    std::unique_ptr<GuestMemory> memory_;
    std::unique_ptr<CodeWatch> codeWatch_;  // tests only (VEXIL_CHECK_CODE_WRITES)
    std::vector<HostFunction> stubs_;
    GuestAddr runtimeDataNext_ = kRuntimeDataBase + 16;  // the first cells hold the float result slot
    std::exception_ptr pending_;
    std::optional<FaultKind> fault_;
    std::optional<uint64_t> faultAddress_;
    bool codeMapped_ = false;
    std::atomic<bool> interruptRequested_{false};
    std::optional<GuestAddr> hostCallStub_;  // the stub and stack of the runtime call in progress
    GuestAddr hostCallEsp_ = 0;
    std::optional<Position> stopped_;  // where the last call stopped other than by returning
};

}  // namespace vexil::guest
