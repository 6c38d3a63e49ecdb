// The x86-32 CPU that runs program code, with its call stubs into the runtime. Two backends sit
// behind it: native (the host runs the code in a 32-bit code segment) and emulated (Unicorn);
// nothing outside guest/ knows which one runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "guest/GuestAddress.h"
#include "guest/GuestFault.h"
#include "guest/GuestMemory.h"
#include "guest/HostFunction.h"

namespace vexil::guest {

// x87 control words: single precision, round to nearest, every exception masked (program code),
// and the 53-bit default.
constexpr uint16_t kProgramFpuControl = 0x007F;
constexpr uint16_t kDefaultFpuControl = 0x027F;

enum class CpuBackend { Native, Emulated };
enum class CpuChoice { Auto, Native, Emulated };

const char* backendName(CpuBackend backend);
// "auto", "native" or "emulated"; nothing for any other text.
std::optional<CpuChoice> parseCpuChoice(std::string_view text);

class GuestCpu {
public:
    virtual ~GuestCpu() = default;
    GuestCpu(const GuestCpu&) = delete;
    GuestCpu& operator=(const GuestCpu&) = delete;

    virtual CpuBackend backend() const = 0;
    GuestMemory& memory() { return *memory_; }
    const GuestMemory& memory() const { return *memory_; }

    // A stub that calls `function` when program code calls it. The same thunk gets the same stub.
    virtual GuestAddr stubFor(const HostFunction& function) = 0;
    // Zeroed, 4-aligned runtime data (type descriptors and similar) at a fixed address.
    GuestAddr allocateRuntimeData(uint32_t size);
    // Maps the code block (read, write, execute) and returns its base.
    GuestAddr mapCodeBlock(uint32_t size);

    // The program's x87 control word (what program code runs with).
    virtual void setFpuControl(uint16_t control) = 0;
    virtual uint16_t fpuControl() = 0;

    // Calls a program function without arguments until it returns. Exceptions thrown by the runtime
    // functions it calls are rethrown here (the program's frames are abandoned, never unwound);
    // a fault of the program code is returned, FaultKind::Interrupted for an interrupt that no
    // handler took.
    virtual std::optional<FaultKind> call(GuestAddr entry) = 0;

    // Thread-safe: interrupts the program running in `call` wherever it is, also in a loop that
    // never calls the runtime. With an interrupt handler set, the program calls it at that point
    // as it would call a runtime function (it may throw to abandon the program, or return to let
    // the program go on); without one, `call` returns FaultKind::Interrupted. A request made
    // outside `call` reaches the handler when the next `call` starts.
    virtual void requestInterrupt() = 0;
    void setInterruptHandler(void (*handler)()) { interruptHandler_ = handler; }

    // Where the program is, for reports: while a runtime function called by program code runs
    // (the interrupt handler too), that function's stub and the call's return address, or where
    // an interrupt reached the program; after call() came back with a fault or an interruption,
    // the instruction it stopped at (the emulated CPU knows only the start of the straight-line
    // block of a memory fault), and after one that rethrew a runtime function's exception, that
    // function's stub and return address. Nothing otherwise.
    struct Position {
        std::optional<GuestAddr> stub;
        GuestAddr address = 0;
    };
    virtual std::optional<Position> position() const = 0;

protected:
    explicit GuestCpu(std::unique_ptr<GuestMemory> memory) : memory_(std::move(memory)) {}
    // Runs a runtime function for program code whose stack pointer is `esp` (the return address
    // on top, the 4-byte arguments above it, read in place) and gives its raw 32-bit result;
    // arguments outside the program's memory are a GuestAccessError.
    uint32_t runHostFunction(const HostFunction& function, uint32_t esp) {
        const GuestAddr args = esp + 4;
        const uint32_t argBytes = uint32_t(function.argCount) * 4;
        if (esp > 0xFFFFFFFB || !memory_->readable(args, argBytes)) throw GuestAccessError(args, argBytes);
        return function.thunk(reinterpret_cast<const uint32_t*>(memory_->host(args)));
    }
    void (*interruptHandler() const)() { return interruptHandler_; }

private:
    std::unique_ptr<GuestMemory> memory_;
    GuestAddr runtimeDataNext_ = kRuntimeDataBase + 16;  // the first cells hold the float result slot
    bool codeMapped_ = false;
    void (*interruptHandler_)() = nullptr;
};

// The engine of the emulated backend and its version, as "Unicorn 2.1.1".
std::string emulatorName();

// Whether this host runs 32-bit code natively; asked once (in a child process), then remembered.
// Without it, `why` tells the reason.
bool nativeCpuAvailable(std::string* why = nullptr);

// A CPU of the chosen backend. Auto takes native where the host can run it; a native CPU that
// cannot be made (no 32-bit code, the low 4 GiB taken) falls back to emulated with one warning
// line on standard error for an explicit choice or when the reservation fails.
std::unique_ptr<GuestCpu> createCpu(CpuChoice choice);

}  // namespace vexil::guest
