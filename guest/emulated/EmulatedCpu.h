// The emulated backend: program code runs on the Unicorn engine inside its own 4 GiB space, a
// sandbox in which it can touch nothing but its own memory and make no system call.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "guest/GuestCpu.h"
#include "guest/emulated/CodeWatch.h"

struct uc_struct;

namespace vexil::guest {

class EmulatedCpu final : public GuestCpu {
public:
    EmulatedCpu();
    ~EmulatedCpu() override;

    CpuBackend backend() const override { return CpuBackend::Emulated; }
    GuestAddr stubFor(const HostFunction& function) override;
    void setFpuControl(uint16_t control) override;
    uint16_t fpuControl() override;
    std::optional<FaultKind> call(GuestAddr entry) override;
    void requestInterrupt() override;
    std::optional<Position> position() const override;

private:
    explicit EmulatedCpu(uc_struct* uc);
    static void onStub(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onInterrupt(uc_struct* uc, uint32_t number, void* self);
    static bool onInvalidAccess(uc_struct* uc, int type, uint64_t address, int size, int64_t value, void* self);
    FaultKind classifyAccessFault(uint64_t address);
    std::optional<FaultKind> run(GuestAddr from);
    GuestAddr resumeAddress();
    std::optional<Position> hostCallPosition() const;

    uc_struct* uc_ = nullptr;
    std::unique_ptr<CodeWatch> codeWatch_;  // tests only (VEXIL_CHECK_CODE_WRITES)
    std::vector<HostFunction> stubs_;
    std::exception_ptr pending_;
    std::optional<FaultKind> fault_;
    std::optional<uint64_t> faultAddress_;
    GuestAddr finishedStub_ = 0;
    std::atomic<bool> running_ = false;
    std::atomic<bool> interruptRequested_ = false;
    std::atomic<uint32_t> stopsIssued_ = 0;
    std::atomic<int> requestsInFlight_ = 0;  // requestInterrupt calls of other threads under way
    std::atomic<std::thread::id> programThread_;
    std::optional<GuestAddr> hostCallStub_;  // the stub and stack of the runtime call in progress
    GuestAddr hostCallEsp_ = 0;
    std::optional<Position> stopped_;  // where the program stopped other than by returning
};

}  // namespace vexil::guest
