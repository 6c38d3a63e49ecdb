#include "guest/native/NativeCpu.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "guest/native/NativeLayout.h"
#include "guest/native/NativeMemory.h"

namespace vexil::guest {
namespace {

// The bridge's state at VX_NATIVE_CONTEXT.
struct BridgeContext {
    uint64_t hostRsp;
    uint64_t (*dispatch)(uint32_t index, uint32_t esp);
    uint32_t guestEsp, guestEsi, guestEdi;
    uint32_t programCw, programMxcsr;
    uint32_t hostCw, hostMxcsr;
    uint32_t floatResult;
    uint32_t returnOffset;
    uint16_t returnSelector;
};
static_assert(offsetof(BridgeContext, hostRsp) == VX_CTX_HOST_RSP);
static_assert(offsetof(BridgeContext, dispatch) == VX_CTX_DISPATCH);
static_assert(offsetof(BridgeContext, guestEsp) == VX_CTX_GUEST_ESP);
static_assert(offsetof(BridgeContext, guestEdi) == VX_CTX_GUEST_EDI);
static_assert(offsetof(BridgeContext, programCw) == VX_CTX_PROGRAM_CW);
static_assert(offsetof(BridgeContext, hostMxcsr) == VX_CTX_HOST_MXCSR);
static_assert(offsetof(BridgeContext, floatResult) == VX_CTX_FLOAT);
static_assert(offsetof(BridgeContext, returnOffset) == VX_CTX_RETURN_FAR);

BridgeContext& context() { return *reinterpret_cast<BridgeContext*>(uintptr_t(VX_NATIVE_CONTEXT)); }

// The address of a bridge label in the bridge's copy.
GuestAddr bridgeAddress(const uint8_t* label) {
    return GuestAddr(VX_NATIVE_BRIDGE_BASE + (label - vexil_native_bridge_start));
}

constexpr int kInterruptSignal = SIGURG;  // ignored by default: a stray one harms nobody
constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, kInterruptSignal};
constexpr uint64_t kAbandon = uint64_t(1) << VX_RESULT_ABANDON_BIT;
constexpr uint64_t kFloatResult = uint64_t(1) << VX_RESULT_FLOAT_BIT;
constexpr uint32_t kProgramMxcsr = 0x1F80;  // SSE: round to nearest, every exception masked
constexpr size_t kSignalStackSize = 64 << 10;

std::atomic<NativeCpu*> activeCpu = nullptr;
struct sigaction previousActions[NSIG];

// A signal that is not the program's goes where it would have gone without us.
void chain(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = previousActions[signal];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else if (signal != kInterruptSignal) {
        // Back to the default action: a fault repeats at once and ends the process as it would have.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
        if (info->si_code <= 0) raise(signal);
    }
}

FaultKind classify(int signal, const siginfo_t* info, uint32_t esp) {
    switch (signal) {
        case SIGSEGV: {
            uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
            bool inGuard = address >= kStackGuardBase && address < kStackBase;
            bool stackExhausted = esp >= kStackGuardBase && esp < kStackBase;
            return inGuard || stackExhausted ? FaultKind::StackOverflow : FaultKind::AccessViolation;
        }
        case SIGBUS: return FaultKind::AccessViolation;
        case SIGILL: return FaultKind::IllegalInstruction;
        case SIGFPE:
            return info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF ? FaultKind::IntegerDivideByZero
                                                                              : FaultKind::Unknown;
        default: return FaultKind::Unknown;
    }
}

void ensureSignalStack() {
    stack_t current{};
    sigaltstack(nullptr, &current);
    if (!(current.ss_flags & SS_DISABLE)) return;
    // Kept for the thread's life: a signal may arrive at any time after this.
    void* memory = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error("no signal stack for program code");
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    sigaltstack(&stack, nullptr);
}

void restoreHostFpu() {
    const BridgeContext& state = context();
    asm volatile("fninit\n\tfldcw %0\n\tldmxcsr %1" ::"m"(state.hostCw), "m"(state.hostMxcsr));
}

}  // namespace

std::unique_ptr<GuestCpu> NativeCpu::create(std::string* why) {
    if (activeCpu.load()) {
        if (why) *why = "a native CPU exists already";
        return nullptr;
    }
    std::unique_ptr<NativeMemory> memory = NativeMemory::reserve(why);
    if (!memory) return nullptr;
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = &NativeCpu::onSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int signal : kHandledSignals) sigaction(signal, &action, &previousActions[signal]);
        return true;
    }();
    (void)installed;
    return std::unique_ptr<GuestCpu>(new NativeCpu(std::move(memory)));
}

NativeCpu::NativeCpu(std::unique_ptr<GuestMemory> memory) : GuestCpu(std::move(memory)) {
    constexpr uint32_t codeArea = VX_NATIVE_CONTEXT - kStubBase;
    GuestMemory& space = this->memory();
    space.map(kStubBase, codeArea, kRead | kWrite);
    uint8_t* code = space.host(kStubBase);
    std::memset(code, 0xCC, codeArea);  // int3
    GuestAddr bridge = bridgeAddress(vexil_native_bridge);
    for (uint32_t index = 0; index < VX_NATIVE_STUB_COUNT; ++index) {
        uint8_t* stub = code + index * VX_NATIVE_STUB_SIZE;
        stub[0] = 0xB8;  // mov eax, index
        std::memcpy(stub + 1, &index, 4);
        stub[5] = 0xEA;  // jmp far 0x33:bridge
        std::memcpy(stub + 6, &bridge, 4);
        stub[10] = VX_CS64;
        stub[11] = 0;
    }
    size_t bridgeSize = size_t(vexil_native_bridge_end - vexil_native_bridge_start);
    if (bridgeSize > VX_NATIVE_BRIDGE_LIMIT) throw std::logic_error("the native bridge outgrew its place");
    std::memcpy(space.host(VX_NATIVE_BRIDGE_BASE), vexil_native_bridge_start, bridgeSize);
    space.map(kStubBase, codeArea, kRead | kExecute);

    NativeMemory::protect(VX_NATIVE_CONTEXT, kPageSize, kRead | kWrite);
    BridgeContext& state = context();
    state = BridgeContext{};
    state.dispatch = &NativeCpu::dispatch;
    state.programCw = 0x037F;  // as after fninit, until execute sets the program's
    state.programMxcsr = kProgramMxcsr;
    state.returnOffset = bridgeAddress(vexil_native_ret32);
    state.returnSelector = VX_CS32;

    space.map(kRuntimeDataBase, kRuntimeDataSize, kRead | kWrite);
    space.map(kStackBase, kStackSize, kRead | kWrite);
    activeCpu = this;
}

NativeCpu::~NativeCpu() {
    NativeCpu* self = this;
    activeCpu.compare_exchange_strong(self, nullptr);
}

GuestAddr NativeCpu::stubFor(const HostFunction& function) {
    for (size_t i = 0; i < stubs_.size(); ++i)
        if (stubs_[i].thunk == function.thunk) return kStubBase + GuestAddr(i) * VX_NATIVE_STUB_SIZE;
    if (stubs_.size() >= VX_NATIVE_INTERRUPT_STUB) throw std::length_error("too many call stubs");
    stubs_.push_back(function);
    return kStubBase + GuestAddr(stubs_.size() - 1) * VX_NATIVE_STUB_SIZE;
}

void NativeCpu::setFpuControl(uint16_t control) { context().programCw = control; }
uint16_t NativeCpu::fpuControl() { return uint16_t(context().programCw); }

uint64_t NativeCpu::dispatch(uint32_t index, uint32_t esp) noexcept {
    NativeCpu* self = activeCpu.load(std::memory_order_relaxed);
    // Where the program is while the runtime runs for it (worked out only when asked); kept as
    // the stop's place when the program is abandoned.
    self->callIndex_ = index;
    self->callEsp_ = esp;
    self->inDispatch_ = true;
    uint64_t result = kAbandon;
    try {
        if (index == VX_NATIVE_INTERRUPT_STUB) {
            takeInterrupt();
            result = self->fault_ ? kAbandon : 0;
        } else if (index >= self->stubs_.size()) {  // a stub no function owns
            self->fault_ = FaultKind::Unknown;
        } else {
            const HostFunction& function = self->stubs_[index];
            uint32_t value = self->runHostFunction(function, esp);
            result = function.result == ResultKind::Float ? value | kFloatResult : value;
            if (self->interruptPending_.load(std::memory_order_relaxed) && self->interruptPending_.exchange(false)) {
                takeInterrupt();
                if (self->fault_) result = kAbandon;
            }
        }
    } catch (...) {
        self->pending_ = std::current_exception();
        result = kAbandon;
    }
    if (result & kAbandon) self->stopped_ = self->dispatchPosition();
    self->inDispatch_ = false;
    return result;
}

// The interrupted instruction for the interrupt stub, else the stub called and the return
// address on top of the program's stack.
GuestCpu::Position NativeCpu::dispatchPosition() const {
    if (callIndex_ == VX_NATIVE_INTERRUPT_STUB) return Position{std::nullopt, interruptedAt_};
    GuestAddr stub = kStubBase + callIndex_ * VX_NATIVE_STUB_SIZE;
    if (!memory().readable(callEsp_, 4)) return Position{stub, 0};
    return Position{stub, memory().read<uint32_t>(callEsp_)};
}

std::optional<GuestCpu::Position> NativeCpu::position() const {
    if (inDispatch_) return dispatchPosition();
    return atEntry_ ? atEntry_ : stopped_;
}

// An interrupt request reached the program: its handler runs, or the program ends as interrupted.
void NativeCpu::takeInterrupt() {
    NativeCpu* self = activeCpu.load(std::memory_order_relaxed);
    if (auto handler = self->interruptHandler())
        handler();
    else
        self->fault_ = FaultKind::Interrupted;
}

void NativeCpu::onSignal(int signal, siginfo_t* info, void* context) {
    NativeCpu* self = activeCpu.load();
    if (self && self->takeSignal(signal, info, static_cast<ucontext_t*>(context))) return;
    chain(signal, info, context);
}

bool NativeCpu::takeSignal(int signal, const siginfo_t* info, ucontext_t* context) {
    if (!inCall_ || !pthread_equal(pthread_self(), thread_)) return false;
    greg_t* registers = context->uc_mcontext.gregs;
    bool inProgram = (registers[REG_CSGSFS] & 0xFFFF) == VX_CS32;
    uint32_t esp = uint32_t(registers[REG_RSP]);
    if (signal == kInterruptSignal) {
        // Outside program code the dispatcher takes the request when the runtime call returns.
        if (!inProgram || !interruptPending_.exchange(false)) return true;
        uint32_t eip = uint32_t(registers[REG_RIP]);
        if (interruptHandler() && esp >= kStackBase + kPageSize && esp <= kStackTop) {
            // The program calls the interrupt stub as if at this instruction.
            interruptedAt_ = eip;
            esp -= 4;
            std::memcpy(memory().host(esp), &eip, 4);
            registers[REG_RSP] = esp;
            registers[REG_RIP] = bridgeAddress(vexil_native_interrupt32);
            return true;
        }
        fault_ = FaultKind::Interrupted;
        stopped_ = Position{std::nullopt, eip};
        siglongjmp(*faultJump_, 1);
    }
    if (!inProgram) return false;  // the runtime's own fault stays a crash
    fault_ = classify(signal, info, esp);
    stopped_ = Position{std::nullopt, uint32_t(registers[REG_RIP])};
    siglongjmp(*faultJump_, 1);
}

std::optional<FaultKind> NativeCpu::call(GuestAddr entry) {
    if (inCall_) throw std::logic_error("program calls do not nest");
    uint32_t esp = kStackTop - 64;
    memory().write<uint32_t>(esp, bridgeAddress(vexil_native_exit32));
    ensureSignalStack();
    pending_ = nullptr;
    fault_.reset();
    stopped_.reset();
    // A request made while no program ran goes to the handler now, the program at its entry;
    // without one it is dropped.
    if (interruptPending_.exchange(false) && interruptHandler()) {
        atEntry_ = Position{std::nullopt, entry};
        try {
            interruptHandler()();
        } catch (...) {
            stopped_ = std::exchange(atEntry_, std::nullopt);  // the handler abandoned the program there
            throw;
        }
        atEntry_.reset();
    }
    sigjmp_buf jump;
    faultJump_ = &jump;
    thread_ = pthread_self();
    if (sigsetjmp(jump, 1) == 0) {
        inCall_ = true;
        auto enter = reinterpret_cast<uint32_t (*)(uint32_t, uint32_t)>(uintptr_t(bridgeAddress(vexil_native_enter)));
        enter(entry, esp);
    } else {
        restoreHostFpu();  // a signal handler's state is the last the FPU saw
    }
    inCall_ = false;
    faultJump_ = nullptr;
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
    return std::exchange(fault_, std::nullopt);
}

void NativeCpu::requestInterrupt() {
    interruptPending_ = true;
    if (inCall_) pthread_kill(thread_, kInterruptSignal);
}

}  // namespace vexil::guest
