/*
 * Builds and runs small 32-bit x86 programs inside the test process. compileC() turns C source
 * into an object file's bytes with gcc; linkModule() patches an image's code for a load address;
 * runModule() links against a tiny runtime, maps memory in the Unicorn emulator and runs the code
 * until it returns. Failures are recorded against the current test instead of being thrown, so
 * callers still get a value back.
 */
#include "tests/unit/ModuleTestSupport.h"

#include <gtest/gtest.h>
#include <unicorn/unicorn.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vexil::test {
namespace {

namespace fs = std::filesystem;

// One mapped block spans 0x00400000 to 0x00c00000. The runtime stub, its buffer and the stack lie
// in its upper part, so a module's code must end below kRuntimeStart.
constexpr uint32_t kMemoryStart = 0x00400000;
constexpr uint32_t kMemorySize = 0x00800000;
constexpr uint32_t kRuntimeStart = 0x00b00000;
constexpr uint32_t kFendStub = kRuntimeStart;
constexpr uint32_t kVxBuf = kRuntimeStart + 0x100;
constexpr uint32_t kStackTop = 0x00bf0000;
// Holds no code; reaching it tells the emulator that the program has returned.
constexpr uint32_t kReturnAddress = 0x00bff000;

// mov eax, [esp+4]; add eax, 100; ret
const std::vector<uint8_t> kFendCode = {0x8b, 0x44, 0x24, 0x04, 0x83, 0xc0, 0x64, 0xc3};

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void addLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    // Adds to the stored value, keeping its addend, and wraps at 32 bits: a stored -4 plus 0x100
    // gives 0xFC.
    const uint32_t sum = uint32_t(loadLe32(bytes, at)) + value;
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(sum >> (8 * i));
}

}  // namespace

int32_t loadLe32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16 |
                   uint32_t(bytes.at(at + 3)) << 24);
}

std::vector<uint8_t> compileC(const std::string& source, const std::string& extraFlags) {
    // Together with the process id this gives each compilation a directory of its own, even across
    // threads or parallel test runs.
    static std::atomic<int> counter = 0;
    const fs::path dir =
        fs::path(testing::TempDir()) / ("vexil_elf_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
    std::ofstream(dir / "program.c") << source;
    const std::string command =
        "gcc -m32 -ffreestanding -fno-pic -mpreferred-stack-boundary=2 "
        "-fno-asynchronous-unwind-tables " +
        extraFlags + " -c " + (dir / "program.c").string() + " -o " + (dir / "program.o").string() + " 2>" +
        (dir / "gcc.log").string();
    std::vector<uint8_t> object;
    if (std::system(command.c_str()) != 0) {
        const std::vector<uint8_t> log = readFile(dir / "gcc.log");
        ADD_FAILURE() << "gcc failed: " << std::string(log.begin(), log.end());
    } else {
        object = readFile(dir / "program.o");
    }
    fs::remove_all(dir);
    return object;
}

std::vector<uint8_t> linkModule(const ModuleImage& image, uint32_t base,
                                const std::map<std::string, uint32_t>& runtime) {
    auto address = [&](const std::string& name) -> uint32_t {
        for (const ModuleEntry& symbol : image.symbols)
            if (symbol.name == name) return base + symbol.offset;
        if (auto found = runtime.find(name); found != runtime.end()) return found->second;
        ADD_FAILURE() << "unresolved symbol " << name;
        return 0;
    };
    std::vector<uint8_t> code = image.code;
    // Makes the operand relative to its own place. For base 0x400000, offset 6 and target
    // 0xb00000, the stored -4 becomes 0x6ffff6; added to the next instruction's address, 0x40000a,
    // it gives the target.
    for (const ModuleEntry& fixup : image.relativeFixups)
        addLe32(code, fixup.offset, address(fixup.name) - (base + fixup.offset));
    for (const ModuleEntry& fixup : image.absoluteFixups) addLe32(code, fixup.offset, address(fixup.name));
    return code;
}

int32_t runModule(const ModuleImage& image, uint32_t base) {
    const std::vector<uint8_t> code = linkModule(image, base, {{"_fend", kFendStub}, {"_vxBuf", kVxBuf}});
    uc_engine* uc = nullptr;
    if (uc_open(UC_ARCH_X86, UC_MODE_32, &uc) != UC_ERR_OK) {
        ADD_FAILURE() << "cannot start the emulator";
        return 0;
    }
    // Leaves the stack as a call would, with the return address on top.
    uint32_t esp = kStackTop - 4;
    const uint32_t returnAddress = kReturnAddress;
    uc_mem_map(uc, kMemoryStart, kMemorySize, UC_PROT_ALL);
    uc_mem_write(uc, base, code.data(), code.size());
    uc_mem_write(uc, kFendStub, kFendCode.data(), kFendCode.size());
    uc_mem_write(uc, kVxBuf, "ABCDEFGH", 8);
    uc_mem_write(uc, esp, &returnAddress, 4);
    uc_reg_write(uc, UC_X86_REG_ESP, &esp);
    // Starts at the image's first byte. The limit of 100000 instructions stops an endless loop
    // without an error, which is why EIP is checked as well.
    const uc_err error = uc_emu_start(uc, base, kReturnAddress, 0, 100000);
    uint32_t eax = 0, eip = 0;
    uc_reg_read(uc, UC_X86_REG_EAX, &eax);
    uc_reg_read(uc, UC_X86_REG_EIP, &eip);
    uc_close(uc);
    EXPECT_EQ(error, UC_ERR_OK) << uc_strerror(error);
    EXPECT_EQ(eip, kReturnAddress) << "the program did not return";
    return int32_t(eax);
}

}  // namespace vexil::test
