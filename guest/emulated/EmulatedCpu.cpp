/*
 * Runs 32-bit x86 program code in Unicorn and connects it to runtime functions through small stubs
 * in guest memory. Calling a stub fires onStub, which runs the host function and leaves its result
 * where the stub's own code or the caller picks it up. `call` prepares the stack and repeats `run`
 * until the program returns, faults or is interrupted without a handler. Errors inside hooks are
 * stored in members and the engine is stopped; `run` reports them once the engine has returned.
 * Requests from other threads communicate through the interrupt flag and the stop counter.
 */
#include "guest/emulated/EmulatedCpu.h"

#include <sys/mman.h>
#include <unicorn/unicorn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace vexil::guest {
namespace {

// Stub area: one 8-byte stub per function in the hooked half, then the untouched tail code.
constexpr uint32_t kStubSize = 8;
// 0xC000 / 8 leaves room for 6144 stubs.
constexpr uint32_t kHookedStubBytes = 0xC000;
constexpr uint32_t kMaxStubs = kHookedStubBytes / kStubSize;
// Lies just above the hooked range, so running the tail does not enter onStub.
constexpr GuestAddr kFloatTail = kStubBase + kHookedStubBytes;  // fld dword [slot]; ret
constexpr GuestAddr kExitAddress = kStubBase + 0xF000;          // return address of a program call
constexpr GuestAddr kFloatResultSlot = kRuntimeDataBase;

constexpr uint8_t kRet = 0xC3;
constexpr uint8_t kInt3 = 0xCC;

void expectOk(uc_err err, const char* what) {
    if (err != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

// Goes through memcpy because the operands it writes follow an opcode and are not aligned.
void put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// The engine's view of the guest space: a host reservation anywhere, mapped into Unicorn.
class EmulatedMemory final : public GuestMemory {
public:
    explicit EmulatedMemory(uc_struct* uc) : GuestMemory(reserve(), kArenaEnd), uc_(uc) {}
    ~EmulatedMemory() override { munmap(host(0), kAddressSpaceSize); }

private:
    static uintptr_t reserve() {
        // MAP_NORESERVE takes 4 GiB of addresses without setting aside swap for them; pages get
        // memory only when touched.
        void* reservation = mmap(nullptr, kAddressSpaceSize, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reservation == MAP_FAILED) throw std::runtime_error("cannot reserve the guest address space");
        return reinterpret_cast<uintptr_t>(reservation);
    }
    void mapPages(GuestAddr address, uint32_t size, uint8_t access) override {
        uint32_t perms = 0;
        if (access & kRead) perms |= UC_PROT_READ;
        if (access & kWrite) perms |= UC_PROT_WRITE;
        if (access & kExecute) perms |= UC_PROT_EXEC;
        // Unicorn works directly on the host pages, so what the runtime writes through `host` is
        // what the program reads, with no copying.
        expectOk(uc_mem_map_ptr(uc_, address, size, perms, host(address)), "map guest memory");
    }
    void unmapPages(GuestAddr address, uint32_t size) override {
        expectOk(uc_mem_unmap(uc_, address, size), "unmap guest memory");
    }

    uc_struct* uc_;
};

uc_struct* openEngine() {
    uc_struct* uc = nullptr;
    expectOk(uc_open(UC_ARCH_X86, UC_MODE_32, &uc), "start the guest CPU");
    return uc;
}

}  // namespace

EmulatedCpu::EmulatedCpu() : EmulatedCpu(openEngine()) {}

EmulatedCpu::EmulatedCpu(uc_struct* uc) : GuestCpu(std::make_unique<EmulatedMemory>(uc)), uc_(uc) {
    GuestMemory* memory_ = &memory();
    memory_->map(kStubBase, kStubAreaSize, kRead | kExecute);
    memory_->map(kRuntimeDataBase, kRuntimeDataSize, kRead | kWrite);
    memory_->map(kStackBase, kStackSize, kRead | kWrite);

    uint8_t* stubs = memory_->host(kStubBase);
    // A jump to an unused stub hits int3, which onInterrupt reports as an Unknown fault.
    std::memset(stubs, kInt3, kStubAreaSize);
    uint8_t* tail = memory_->host(kFloatTail);
    tail[0] = 0xD9;  // fld dword [kFloatResultSlot]
    tail[1] = 0x05;
    put32(tail + 2, kFloatResultSlot);
    tail[6] = kRet;

    uc_hook hook;
    // The end address of a hook is inclusive, hence the -1.
    expectOk(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&onStub), this, kStubBase,
                         kStubBase + kHookedStubBytes - 1),
             "hook the call stubs");
    expectOk(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&onInterrupt), this, 1, 0),
             "hook interrupts");
    expectOk(uc_hook_add(uc_, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(&onInvalidAccess), this, 1, 0),
             "hook invalid accesses");
    if (CodeWatch::wanted()) codeWatch_ = std::make_unique<CodeWatch>(uc_, memory());
}

EmulatedCpu::~EmulatedCpu() {
    // A request from another thread may still wait for the program that has ended.
    while (requestsInFlight_.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The hooks hold pointers to this object and to the watch, so no program may be running by
    // now. The engine closes here, before the base class that was given the memory is destroyed,
    // so its mappings never outlive the host pages under them.
    codeWatch_.reset();
    uc_close(uc_);
}

std::string emulatorName() {
    unsigned version = uc_version(nullptr, nullptr);
    // The version is packed one byte per part: 0x01020304 reads as 1.2.3, and the low byte is left
    // out.
    return "Unicorn " + std::to_string(version >> 24) + "." + std::to_string((version >> 16) & 0xFF) + "." +
           std::to_string((version >> 8) & 0xFF);
}

GuestAddr EmulatedCpu::stubFor(const HostFunction& function) {
    // Functions are told apart by their thunk, so asking again for the same one returns the same
    // stub and uses no new slot.
    for (size_t i = 0; i < stubs_.size(); ++i)
        if (stubs_[i].thunk == function.thunk) return kStubBase + GuestAddr(i) * kStubSize;
    if (stubs_.size() >= kMaxStubs) throw std::length_error("too many call stubs");
    GuestAddr address = kStubBase + GuestAddr(stubs_.size()) * kStubSize;
    uint8_t* code = memory().host(address);
    if (function.result == ResultKind::Float) {
        code[0] = 0xE9;  // jmp kFloatTail
        // A near jump counts from the end of its 5 bytes. For the third stub, at offset 0x10, the
        // distance is 0xC000 - 0x15 = 0xBFEB.
        put32(code + 1, kFloatTail - (address + 5));
    } else {
        // The hook has already set EAX when this runs. A plain ret leaves the arguments on the
        // stack for the caller to remove.
        code[0] = kRet;
    }
    stubs_.push_back(function);
    return address;
}

void EmulatedCpu::setFpuControl(uint16_t control) {
    uint32_t value = control;
    expectOk(uc_reg_write(uc_, UC_X86_REG_FPCW, &value), "set the x87 control word");
}

uint16_t EmulatedCpu::fpuControl() {
    uint32_t value = 0;
    uc_reg_read(uc_, UC_X86_REG_FPCW, &value);
    return uint16_t(value);
}

// Runs before the stub's instruction executes, so ESP still points at the return address pushed by
// the program's call.
void EmulatedCpu::onStub(uc_struct* uc, uint64_t address, uint32_t, void* opaque) {
    auto* self = static_cast<EmulatedCpu*>(opaque);
    uint32_t offset = uint32_t(address) - kStubBase;
    uint32_t index = offset / kStubSize;
    if (offset % kStubSize || index >= self->stubs_.size()) return;
    const HostFunction& function = self->stubs_[index];
    // Compared after the call to learn whether another thread issued a stop in the meantime.
    uint32_t stopsBefore = self->stopsIssued_;
    uint32_t esp = 0;
    uc_reg_read(uc, UC_X86_REG_ESP, &esp);
    // Lets position() name this call while the function runs. The previous values are put back at
    // the end, so a nested call does not lose the outer one's place.
    const std::optional<GuestAddr> outerStub = std::exchange(self->hostCallStub_, GuestAddr(address));
    const GuestAddr outerEsp = std::exchange(self->hostCallEsp_, esp);
    try {
        uint32_t result = self->runHostFunction(function, esp);
        if (function.result == ResultKind::Float) {
            // The stub jumps to kFloatTail next, which loads this slot onto the x87 stack.
            std::memcpy(self->memory().host(kFloatResultSlot), &result, 4);
        } else if (function.result == ResultKind::Int) {
            uc_reg_write(uc, UC_X86_REG_EAX, &result);
        }
        // Comes after the result is stored, so a handler that returns leaves the call complete.
        // The exchange clears the flag even when there is no handler.
        if (self->interruptRequested_.exchange(false) && self->interruptHandler()) self->interruptHandler()();
        if (self->stopsIssued_ != stopsBefore) {
            // A request stopped the engine inside this call: it stops here for certain, and
            // resuming goes past the stub, whose function has run.
            self->finishedStub_ = GuestAddr(address);
            uc_emu_stop(uc);
        }
    } catch (...) {
        // An exception must not unwind through the engine's C frames, so it is kept here and `run`
        // throws it again. The position is taken now, while hostCallStub_ still names this call.
        self->pending_ = std::current_exception();
        self->stopped_ = self->hostCallPosition();
        uc_emu_stop(uc);
    }
    self->hostCallStub_ = outerStub;
    self->hostCallEsp_ = outerEsp;
}

void EmulatedCpu::onInterrupt(uc_struct* uc, uint32_t number, void* opaque) {
    auto* self = static_cast<EmulatedCpu*>(opaque);
    // Vector 0 is the x86 divide error, which is also raised when a quotient does not fit its
    // register.
    self->fault_ = number == 0 ? FaultKind::IntegerDivideByZero : FaultKind::Unknown;
    uc_emu_stop(uc);
}

bool EmulatedCpu::onInvalidAccess(uc_struct*, int, uint64_t address, int, int64_t, void* opaque) {
    // Returning false tells Unicorn that the access was not repaired; uc_emu_start then fails, and
    // `run` classifies the fault with this address.
    static_cast<EmulatedCpu*>(opaque)->faultAddress_ = address;
    return false;
}

FaultKind EmulatedCpu::classifyAccessFault(uint64_t address) {
    uint32_t esp = 0;
    uc_reg_read(uc_, UC_X86_REG_ESP, &esp);
    bool inGuard = address >= kStackGuardBase && address < kStackBase;
    // ESP counts as well as the address: once the stack pointer has sunk into the guard, a fault
    // elsewhere is still a stack overflow.
    bool stackExhausted = esp >= kStackGuardBase && esp < kStackBase;
    return inGuard || stackExhausted ? FaultKind::StackOverflow : FaultKind::AccessViolation;
}

// Runs a program from `entry` to its end. An empty result means it returned normally; exceptions
// from host functions and from the handler reach the caller.
std::optional<FaultKind> EmulatedCpu::call(GuestAddr entry) {
    programThread_ = std::this_thread::get_id();
    uint32_t esp = kStackTop - 64;
    // Serves as the return address of the entry function: its final ret lands on the address where
    // uc_emu_start is told to stop.
    memory().write<uint32_t>(esp, kExitAddress);
    expectOk(uc_reg_write(uc_, UC_X86_REG_ESP, &esp), "set the program stack");
    uint32_t ebp = 0;
    uc_reg_write(uc_, UC_X86_REG_EBP, &ebp);

    stopped_.reset();
    // A request made while no program ran goes to the handler now, the program at its entry;
    // without one it is dropped.
    if (interruptRequested_.exchange(false) && interruptHandler()) {
        stopped_ = Position{std::nullopt, entry};
        interruptHandler()();
    }
    std::optional<FaultKind> end = run(entry);
    while (end == FaultKind::Interrupted && interruptHandler()) {
        // The flag may already be clear, when onStub gave the request to the handler and the
        // engine stopped all the same. Then the program just goes on, and the handler is not
        // called twice for one request.
        if (interruptRequested_.exchange(false)) interruptHandler()();  // a throw abandons the program
        end = run(resumeAddress());
    }
    return end;
}

std::optional<GuestCpu::Position> EmulatedCpu::hostCallPosition() const {
    // The program may have ruined its ESP, so the return address is read only if it can be; asking
    // for a position must not throw.
    if (!hostCallStub_ || !memory().readable(hostCallEsp_, 4)) return std::nullopt;
    return Position{hostCallStub_, memory().read<uint32_t>(hostCallEsp_)};
}

std::optional<GuestCpu::Position> EmulatedCpu::position() const {
    return hostCallStub_ ? hostCallPosition() : stopped_;
}

// Where a stopped program goes on: where it stopped, or past a stub whose function already ran.
GuestAddr EmulatedCpu::resumeAddress() {
    uint32_t eip = 0;
    uc_reg_read(uc_, UC_X86_REG_EIP, &eip);
    // The engine stopped before the stub's instruction. Starting there again would fire the hook
    // and run the host function a second time.
    if (eip != finishedStub_) return eip;
    // The tail does the rest of a float stub's work: it loads the result and returns.
    if (stubs_[(eip - kStubBase) / kStubSize].result == ResultKind::Float) return kFloatTail;
    uint32_t esp = 0;
    uc_reg_read(uc_, UC_X86_REG_ESP, &esp);
    // Does the work of the stub's ret by hand: take the return address from the stack and raise
    // ESP by 4.
    uint32_t returnAddress = memory().read<uint32_t>(esp);  // the stub's ret
    esp += 4;
    uc_reg_write(uc_, UC_X86_REG_ESP, &esp);
    return returnAddress;
}

void EmulatedCpu::requestInterrupt() {
    // Counted for as long as this function runs, on every way out, so the destructor does not
    // close the engine while uc_emu_stop may still use it.
    struct InFlight {
        std::atomic<int>& count;
        explicit InFlight(std::atomic<int>& counter) : count(counter) { ++count; }
        ~InFlight() { --count; }
    } inFlight(requestsInFlight_);
    interruptRequested_ = true;
    // Waiting on the program's own thread would only hold up the program that should take the
    // request; onStub sees the flag when the host function returns.
    if (!running_ || std::this_thread::get_id() == programThread_) return;  // the running call takes it
    // A program that calls the runtime takes the request at its next call, exactly where it is;
    // only one that makes no call for a while is stopped.
    for (int waited = 0; waited < 20 && interruptRequested_ && running_; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!interruptRequested_ || !running_) return;
    // Raised before the stop: were it raised after, onStub could miss the change and not record
    // its stub as finished.
    ++stopsIssued_;
    uc_emu_stop(uc_);
}

std::optional<FaultKind> EmulatedCpu::run(GuestAddr from) {
    // Clears what the previous run left behind. resumeAddress needs finishedStub_, so it has to be
    // called before the next run.
    pending_ = nullptr;
    fault_.reset();
    faultAddress_.reset();
    finishedStub_ = 0;
    stopped_.reset();
    running_ = true;
    // Execution ends at kExitAddress; the two zeros set no limit on time or instructions.
    uc_err err = uc_emu_start(uc_, from, kExitAddress, 0, 0);
    running_ = false;
    if (codeWatch_) codeWatch_->verify();

    // Comes before the look at `err`, because a stop asked for by a hook ends with UC_ERR_OK.
    if (pending_) {
        std::exception_ptr error = std::exchange(pending_, nullptr);
        std::rethrow_exception(error);
    }
    uint32_t eip = 0;
    uc_reg_read(uc_, UC_X86_REG_EIP, &eip);
    if (eip == kExitAddress && err == UC_ERR_OK && !fault_) return std::nullopt;
    stopped_ = Position{std::nullopt, eip};
    if (eip >= kStubBase && eip < kStubBase + kHookedStubBytes) {
        // Stopped on a stub's return: the place is the call's, in the program.
        uint32_t esp = 0;
        uc_reg_read(uc_, UC_X86_REG_ESP, &esp);
        // Rounds down to the start of the stub: an EIP at offset 0x13 belongs to the stub at 0x10.
        // If the stack cannot be read, the plain EIP set above stays.
        if (memory().readable(esp, 4))
            stopped_ = Position{eip - (eip - kStubBase) % kStubSize, memory().read<uint32_t>(esp)};
    }
    // onInterrupt stops the engine without an error code, so its fault must be returned before the
    // switch would take UC_ERR_OK for an interrupt.
    if (fault_) return fault_;
    switch (err) {
        case UC_ERR_OK: return FaultKind::Interrupted;  // only requestInterrupt stops the engine elsewhere
        case UC_ERR_READ_UNMAPPED:
        case UC_ERR_WRITE_UNMAPPED:
        case UC_ERR_FETCH_UNMAPPED:
        case UC_ERR_READ_PROT:
        case UC_ERR_WRITE_PROT:
        case UC_ERR_FETCH_PROT:
        case UC_ERR_READ_UNALIGNED:
        case UC_ERR_WRITE_UNALIGNED:
        case UC_ERR_FETCH_UNALIGNED: return classifyAccessFault(faultAddress_.value_or(0));
        case UC_ERR_INSN_INVALID: return FaultKind::IllegalInstruction;
        default: return FaultKind::Unknown;
    }
}

}  // namespace vexil::guest
