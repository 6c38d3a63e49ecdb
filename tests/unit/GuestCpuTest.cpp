#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "guest/GuestCpu.h"

using namespace vexil::guest;

namespace {

int32_t triple(int32_t x) { return 3 * x; }
float half(float x) { return x / 2; }
int32_t lastA, lastB;
void record(int32_t a, int32_t b) { lastA = a, lastB = b; }
void fail() { throw std::runtime_error("host failure"); }

// A little assembler for the tests: appends bytes and resolves calls against a code base.
struct Code {
    std::vector<uint8_t> bytes;
    GuestAddr base = kCodeBase;
    Code& raw(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    // Appends the value low byte first, as x86 expects: 0x40A00000 becomes 00 00 A0 40.
    Code& imm32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Code& pushImm(uint32_t v) {
        raw({0x68});
        return imm32(v);
    }
    // The displacement counts from the end of the call. The opcode is already in bytes, so only
    // the 4 displacement bytes are added: a call at the very start gets target - (base + 5).
    // Unsigned wrap makes backward targets work.
    Code& call(GuestAddr target) {
        raw({0xE8});
        return imm32(target - (base + uint32_t(bytes.size()) + 4));
    }
    Code& addEsp(uint8_t n) { return raw({0x83, 0xC4, n}); }
    Code& ret() { return raw({0xC3}); }
    // Displacements were computed against base, so base must stay equal to kCodeBase, where the
    // bytes are copied. The block has to be mapped before writeBytes can reach it.
    void load(GuestCpu& cpu) {
        cpu.mapCodeBlock(uint32_t(bytes.size()));
        std::memcpy(cpu.memory().writeBytes(kCodeBase, uint32_t(bytes.size())).data(), bytes.data(), bytes.size());
    }
};

// Whether a native CPU can be made here: not on a host without 32-bit code, nor while another
// one holds the low 4 GiB (the runtime's own, when tests share one process; ctest runs each alone).
bool nativeCpuHere(std::string* why) {
    if (!nativeCpuAvailable(why)) return false;
    testing::internal::CaptureStderr();
    bool made = createCpu(CpuChoice::Native)->backend() == CpuBackend::Native;
    std::string warning = testing::internal::GetCapturedStderr();
    if (!made) *why = warning;
    return made;
}

// Every case runs on both backends; native ones skip where no native CPU can be made.
class GuestCpuBackends : public testing::TestWithParam<CpuChoice> {
protected:
    void SetUp() override {
        std::string why;
        if (GetParam() == CpuChoice::Native && !nativeCpuHere(&why)) GTEST_SKIP() << why;
    }
    std::unique_ptr<GuestCpu> make() {
        std::unique_ptr<GuestCpu> cpu = createCpu(GetParam());
        EXPECT_EQ(cpu->backend(), GetParam() == CpuChoice::Native ? CpuBackend::Native : CpuBackend::Emulated);
        return cpu;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(, GuestCpuBackends, testing::Values(CpuChoice::Native, CpuChoice::Emulated),
                         [](const auto& info) { return info.param == CpuChoice::Native ? "Native" : "Emulated"; });

TEST_P(GuestCpuBackends, CallsHostFunctionsWithIntAndFloatResults) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestAddr tripleStub = cpu.stubFor(hostFunction<&triple>());
    GuestAddr halfStub = cpu.stubFor(hostFunction<&half>());
    GuestAddr recordStub = cpu.stubFor(hostFunction<&record>());
    EXPECT_EQ(tripleStub, cpu.stubFor(hostFunction<&triple>()));
    GuestAddr slot = cpu.allocateRuntimeData(4);

    Code code;
    code.pushImm(14)
        .call(tripleStub)
        .addEsp(4)  // eax = 42
        .raw({0x50})
        .pushImm(7)
        .call(recordStub)
        .addEsp(8)  // record(7, 42)
        .pushImm(0x40A00000)
        .call(halfStub)
        .addEsp(4)  // st0 = 2.5
        .raw({0xD9, 0x1D})
        .imm32(slot)  // fstp dword [slot]
        .ret();
    code.load(cpu);
    EXPECT_FALSE(cpu.call(kCodeBase));
    EXPECT_EQ(lastA, 7);
    EXPECT_EQ(lastB, 42);
    EXPECT_EQ(cpu.memory().read<float>(slot), 2.5f);
}

TEST_P(GuestCpuBackends, HostExceptionsAbandonTheProgram) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestAddr failStub = cpu.stubFor(hostFunction<&fail>());
    GuestAddr slot = cpu.allocateRuntimeData(4);
    Code code;
    code.call(failStub).raw({0xC7, 0x05}).imm32(slot).imm32(1).ret();  // mov dword [slot], 1 never runs
    code.load(cpu);
    EXPECT_THROW(cpu.call(kCodeBase), std::runtime_error);
    EXPECT_EQ(cpu.memory().read<uint32_t>(slot), 0u);
}

TEST_P(GuestCpuBackends, FaultsAreClassified) {
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        FaultKind expected;
    };
    const Case cases[] = {
        {"null read", {0xA1, 0, 0, 0, 0, 0xC3}, FaultKind::AccessViolation},
        {"ud2", {0x0F, 0x0B}, FaultKind::IllegalInstruction},
        {"divide by zero",
         {0x31, 0xC9, 0x31, 0xD2, 0xB8, 1, 0, 0, 0, 0xF7, 0xF1, 0xC3},
         FaultKind::IntegerDivideByZero},
        {"unbounded recursion", {0x50, 0xE8, 0xFA, 0xFF, 0xFF, 0xFF}, FaultKind::StackOverflow},
        {"int3", {0xCC}, FaultKind::Unknown},
        {"write to a stub", {0xC6, 0x05, 0x00, 0x00, 0x01, 0x00, 0x90, 0xC3}, FaultKind::AccessViolation},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GuestCpu> made = make();
        GuestCpu& cpu = *made;
        Code code;
        code.bytes = c.code;
        code.load(cpu);
        EXPECT_EQ(cpu.call(kCodeBase), c.expected) << c.name;
    }
}

TEST_P(GuestCpuBackends, SinglePrecisionControlWordRoundsX87Arithmetic) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestAddr slot = cpu.allocateRuntimeData(8);
    cpu.memory().write<int32_t>(slot, 1 << 24);
    Code code;  // fild dword [slot]; fld1; faddp; fstp qword [slot]; ret
    code.raw({0xDB, 0x05}).imm32(slot).raw({0xD9, 0xE8, 0xDE, 0xC1, 0xDD, 0x1D}).imm32(slot).ret();
    code.load(cpu);
    cpu.setFpuControl(kProgramFpuControl);
    EXPECT_FALSE(cpu.call(kCodeBase));
    EXPECT_EQ(cpu.memory().read<double>(slot), 16777216.0);
    cpu.memory().write<int32_t>(slot, 1 << 24);
    cpu.setFpuControl(kDefaultFpuControl);
    EXPECT_FALSE(cpu.call(kCodeBase));
    EXPECT_EQ(cpu.memory().read<double>(slot), 16777217.0);
}

// The engine does not follow stores into code it has translated, so the suite runs with a watch
// that ends the process when code that ran has changed; data beside it may change freely. Only
// the emulated CPU has it: on the native one such code simply runs as changed.
TEST(GuestCpuDeathTest, CodeThatRanMustNotChange) {
    setenv("VEXIL_CHECK_CODE_WRITES", "1", 1);
    std::unique_ptr<GuestCpu> made = createCpu(CpuChoice::Emulated);
    GuestCpu& cpu = *made;
    Code code;  // mov eax, [data]; ret; data
    const GuestAddr data = kCodeBase + 6;
    code.raw({0xA1}).imm32(data).ret().imm32(5);
    code.load(cpu);
    EXPECT_FALSE(cpu.call(kCodeBase));
    cpu.memory().write<uint32_t>(data, 6);
    EXPECT_FALSE(cpu.call(kCodeBase));
    cpu.memory().write<uint8_t>(kCodeBase + 5, 0x90);  // ret becomes nop
    EXPECT_DEATH(cpu.call(kCodeBase), "guest code at 0x00400000 changed after it ran");
}

TEST_P(GuestCpuBackends, AccessorsRejectUnmappedAndReadOnlyMemory) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestMemory& memory = cpu.memory();
    EXPECT_THROW(memory.read<uint32_t>(0), GuestAccessError);
    EXPECT_THROW(memory.read<uint32_t>(kStackBase - 2), GuestAccessError);
    EXPECT_THROW(memory.write<uint8_t>(kStubBase, 1), GuestAccessError);
    EXPECT_THROW(memory.read<uint32_t>(0xFFFFFFFE), GuestAccessError);
    EXPECT_NO_THROW(memory.read<uint32_t>(kStubBase));
    GuestAddr arena = memory.mapArena(100);
    ASSERT_NE(arena, 0u);
    memory.write<uint32_t>(arena + 96, 7);
    EXPECT_EQ(memory.read<uint32_t>(arena + 96), 7u);
    EXPECT_THROW(memory.read<uint32_t>(arena + kPageSize), GuestAccessError);
}

TEST_P(GuestCpuBackends, CStringsMayCrossPagesButNotLeaveMappedMemory) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestMemory& memory = cpu.memory();
    GuestAddr arena = memory.mapArena(2 * kPageSize);
    std::span<uint8_t> bytes = memory.writeBytes(arena, 2 * kPageSize);
    std::fill(bytes.begin(), bytes.end(), uint8_t('x'));
    bytes[kPageSize + 2] = 0;
    EXPECT_EQ(memory.readCString(arena + kPageSize - 3), "xxxxx");
    bytes[kPageSize + 2] = 'x';
    EXPECT_THROW(memory.readCString(arena + 10), GuestAccessError);  // no NUL before the unmapped gap
}

namespace {
GuestCpu* interrupting = nullptr;
int interruptingCalls = 0, handled = 0;
int32_t countAndInterrupt(int32_t x) {
    ++interruptingCalls;
    interrupting->requestInterrupt();
    return x + 1;
}
void countHandled() { ++handled; }
}  // namespace

// A request made inside a runtime call reaches the handler once the call returns; the program
// goes on with the call's result, and the call runs once.
TEST_P(GuestCpuBackends, InterruptsRequestedInsideACallRunTheHandlerOnce) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    interrupting = &cpu;
    interruptingCalls = handled = 0;
    cpu.setInterruptHandler(&countHandled);
    GuestAddr stub = cpu.stubFor(hostFunction<&countAndInterrupt>());
    GuestAddr slot = cpu.allocateRuntimeData(4);
    Code code;
    code.pushImm(41).call(stub).addEsp(4).raw({0xA3}).imm32(slot).ret();  // mov [slot], eax
    code.load(cpu);
    EXPECT_FALSE(cpu.call(kCodeBase));
    EXPECT_EQ(interruptingCalls, 1);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(cpu.memory().read<int32_t>(slot), 42);
}

namespace {
std::optional<GuestCpu::Position> seen;
int32_t notePosition(int32_t x) {
    seen = interrupting->position();
    return x;
}
void noteAndAbandon() {
    seen = interrupting->position();
    throw std::runtime_error("abandoned");
}
bool samePosition(const std::optional<GuestCpu::Position>& a, std::optional<GuestAddr> stub, GuestAddr address) {
    return a && a->stub == stub && a->address == address;
}
}  // namespace

// Where the program is, for error reports and stops: a runtime call's stub and return address
// while it runs and after it threw, the faulting instruction after a fault, and the place an
// interrupt reached a loop that never calls the runtime.
TEST_P(GuestCpuBackends, PositionTellsWhereTheProgramIs) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    interrupting = &cpu;
    GuestAddr noteStub = cpu.stubFor(hostFunction<&notePosition>());
    GuestAddr failStub = cpu.stubFor(hostFunction<&fail>());
    constexpr GuestAddr failing = kCodeBase + 0x20, looping = kCodeBase + 0x30;
    Code code;  // push 7; call note; add esp, 4; xor ecx, ecx; div ecx
    code.pushImm(7).call(noteStub).addEsp(4).raw({0x31, 0xC9, 0xF7, 0xF1});
    code.bytes.resize(failing - kCodeBase, 0x90);
    code.call(failStub).ret();
    code.bytes.resize(looping - kCodeBase, 0x90);
    code.raw({0xEB, 0xFE});  // jmp $
    code.load(cpu);
    EXPECT_FALSE(cpu.position());

    seen.reset();
    EXPECT_EQ(cpu.call(kCodeBase), FaultKind::IntegerDivideByZero);
    EXPECT_TRUE(samePosition(seen, noteStub, kCodeBase + 10));
    EXPECT_TRUE(samePosition(cpu.position(), std::nullopt, kCodeBase + 15));

    EXPECT_THROW(cpu.call(failing), std::runtime_error);
    EXPECT_TRUE(samePosition(cpu.position(), failStub, failing + 5));

    seen.reset();
    cpu.setInterruptHandler(&noteAndAbandon);
    std::atomic<bool> done = false;
    std::thread requester([&] {
        while (!done) {
            cpu.requestInterrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_THROW(cpu.call(looping), std::runtime_error);
    done = true;
    requester.join();
    EXPECT_TRUE(samePosition(seen, std::nullopt, looping));
    cpu.setInterruptHandler(nullptr);
}

namespace {
uint16_t hostControlWord = 0;
uint32_t hostMxcsr = 0;
int32_t noteHostFpu(int32_t x) {
    asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(hostControlWord), "=m"(hostMxcsr));
    return x;
}
}  // namespace

// The program's callee-saved registers and its x87 control word survive a runtime call, and the
// runtime's code runs under its own floating-point state.
TEST_P(GuestCpuBackends, RegistersAndFloatingPointStateSurviveRuntimeCalls) {
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestAddr stub = cpu.stubFor(hostFunction<&noteHostFpu>());
    GuestAddr slots = cpu.allocateRuntimeData(5 * 4);
    uint16_t ownControlWord = 0;
    asm volatile("fnstcw %0" : "=m"(ownControlWord));
    Code code;
    code.raw({0x53, 0x56, 0x57, 0x55})  // push ebx, esi, edi, ebp
        .raw({0xBB})
        .imm32(0x11111111)
        .raw({0xBE})
        .imm32(0x22222222)  // mov ebx, ...; mov esi, ...
        .raw({0xBF})
        .imm32(0x33333333)
        .raw({0xBD})
        .imm32(0x44444444)  // mov edi, ...; mov ebp, ...
        .pushImm(5)
        .call(stub)
        .addEsp(4)
        .raw({0x89, 0x1D})
        .imm32(slots)
        .raw({0x89, 0x35})
        .imm32(slots + 4)  // mov [slots], ebx ...
        .raw({0x89, 0x3D})
        .imm32(slots + 8)
        .raw({0x89, 0x2D})
        .imm32(slots + 12)
        .raw({0xD9, 0x3D})
        .imm32(slots + 16)              // fnstcw [slots + 16]
        .raw({0x5D, 0x5F, 0x5E, 0x5B})  // pop ebp, edi, esi, ebx
        .ret();
    code.load(cpu);
    cpu.setFpuControl(kProgramFpuControl);
    EXPECT_FALSE(cpu.call(kCodeBase));
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(cpu.memory().read<uint32_t>(slots + 4 * i), 0x11111111u * (i + 1));
    EXPECT_EQ(cpu.memory().read<uint16_t>(slots + 16), kProgramFpuControl);
    EXPECT_EQ(cpu.fpuControl(), kProgramFpuControl);
    EXPECT_EQ(hostControlWord, ownControlWord);
    EXPECT_EQ(hostMxcsr & 0xFFC0, 0x1F80u);  // masked exceptions, round to nearest (flags aside)
}

// Code that rewrites an instruction it has already run runs the new one on the native CPU.
TEST_P(GuestCpuBackends, SelfModifyingCodeRunsItsNewInstructionsNatively) {
    if (GetParam() != CpuChoice::Native) GTEST_SKIP() << "the emulated CPU may keep running translated code";
    std::unique_ptr<GuestCpu> made = make();
    GuestCpu& cpu = *made;
    GuestAddr slots = cpu.allocateRuntimeData(8);
    constexpr GuestAddr function = kCodeBase + 0x40;  // mov eax, 1; ret
    Code code;
    code.call(function)
        .raw({0xA3})
        .imm32(slots)  // mov [slots], eax
        .raw({0xC6, 0x05})
        .imm32(function + 1)
        .raw({2})  // mov byte [function + 1], 2
        .call(function)
        .raw({0xA3})
        .imm32(slots + 4)  // mov [slots + 4], eax
        .ret();
    code.bytes.resize(0x40, 0x90);
    code.raw({0xB8}).imm32(1).ret();
    code.load(cpu);
    EXPECT_FALSE(cpu.call(kCodeBase));
    EXPECT_EQ(cpu.memory().read<int32_t>(slots), 1);
    EXPECT_EQ(cpu.memory().read<int32_t>(slots + 4), 2);
}

// These machines run 32-bit code (their kernel has IA32 emulation on).
TEST(NativeCpu, TheProbeFindsThirtyTwoBitCodeOnThisMachine) {
    std::string why;
    EXPECT_TRUE(nativeCpuAvailable(&why)) << why;
    if (nativeCpuHere(&why)) {
        EXPECT_EQ(createCpu(CpuChoice::Auto)->backend(), CpuBackend::Native);
    }
}

namespace {
int32_t crashInTheRuntime(int32_t x) {
    volatile int32_t* nowhere = nullptr;
    return *nowhere + x;
}
}  // namespace

// A fault in the runtime's own code, called from program code, is not taken for the program's.
TEST(NativeCpu, AFaultInTheRuntimesOwnCodeStaysACrash) {
    std::string why;
    if (!nativeCpuHere(&why)) GTEST_SKIP() << why;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::unique_ptr<GuestCpu> cpu = createCpu(CpuChoice::Native);
            Code code;
            code.pushImm(1).call(cpu->stubFor(hostFunction<&crashInTheRuntime>())).addEsp(4).ret();
            code.load(*cpu);
            cpu->call(kCodeBase);
        },
        "");
}

// Where something else holds part of the low 4 GiB, the native CPU gives way to the emulated one
// with one warning line.
TEST(NativeCpu, ALowMappingInTheWayMeansTheEmulatedCpu) {
    std::string why;
    if (!nativeCpuHere(&why)) GTEST_SKIP() << why;
    void* wanted = reinterpret_cast<void*>(uintptr_t(kArenaBase));
    void* page = mmap(wanted, kPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(page, wanted);
    testing::internal::CaptureStderr();
    std::unique_ptr<GuestCpu> cpu = createCpu(CpuChoice::Auto);
    std::string warning = testing::internal::GetCapturedStderr();
    munmap(page, kPageSize);
    EXPECT_EQ(cpu->backend(), CpuBackend::Emulated);
    EXPECT_TRUE(warning.starts_with("vexil: warning: no native CPU (the low 4 GiB are not free")) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1);
}
