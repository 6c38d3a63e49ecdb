// The native backend: program code runs on the host CPU in the kernel's 32-bit code segment
// (compatibility mode) inside this process, at its own guest addresses. Calls into the runtime
// go through a far jump to a 64-bit bridge; faults and interrupts arrive as signals.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <csetjmp>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guest/GuestCpu.h"

namespace vexil::guest {

class NativeCpu final : public GuestCpu {
public:
    // A native CPU, or nothing with the reason in `why`. One exists at a time.
    static std::unique_ptr<GuestCpu> create(std::string* why);
    ~NativeCpu() override;

    CpuBackend backend() const override { return CpuBackend::Native; }
    GuestAddr stubFor(const HostFunction& function) override;
    void setFpuControl(uint16_t control) override;
    uint16_t fpuControl() override;
    std::optional<FaultKind> call(GuestAddr entry) override;
    void requestInterrupt() override;
    std::optional<Position> position() const override;

private:
    explicit NativeCpu(std::unique_ptr<GuestMemory> memory);
    static uint64_t dispatch(uint32_t index, uint32_t esp) noexcept;
    static void onSignal(int signal, siginfo_t* info, void* context);
    static void takeInterrupt();
    bool takeSignal(int signal, const siginfo_t* info, ucontext_t* context);
    Position dispatchPosition() const;

    std::vector<HostFunction> stubs_;
    std::exception_ptr pending_;
    std::optional<FaultKind> fault_;
    sigjmp_buf* faultJump_ = nullptr;
    pthread_t thread_{};
    std::atomic<bool> inCall_ = false;
    std::atomic<bool> interruptPending_ = false;
    bool inDispatch_ = false;  // a runtime call (or the interrupt stub's) in progress: its stub index
    uint32_t callIndex_ = 0;   // and the program's stack
    uint32_t callEsp_ = 0;
    GuestAddr interruptedAt_ = 0;      // the instruction an interrupt sent to the interrupt stub
    std::optional<Position> atEntry_;  // while the handler takes a request made before the call
    std::optional<Position> stopped_;  // where the program stopped other than by returning
};

}  // namespace vexil::guest
