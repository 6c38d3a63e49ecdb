/*
 * Links a module image at the guest code base and appends two trampolines, so that the host can
 * call a module function by name. A call writes the argument and the function's address into
 * runtime data slots, runs the trampoline for the result's type and reads the result slot back.
 * The constructor lays out and maps the code; addCode later fills the spare room behind it.
 */
#include "bench/LoadedModule.h"

#include <cstring>
#include <stdexcept>

#include "bench/GuestCode.h"
#include "host/Fixups.h"
#include "host/ImageSource.h"

namespace vexil::bench {
namespace {

ModuleImage readImage(const std::filesystem::path& file) {
    auto bytes = readWholeFile(file);
    if (!bytes) throw std::runtime_error("cannot read " + file.string());
    auto image = parseModuleImage(*bytes);
    if (!image) throw std::runtime_error(file.string() + " is not a module image");
    return std::move(*image);
}

}  // namespace

LoadedModule::LoadedModule(const std::filesystem::path& file, guest::CpuChoice backend)
    : image_(readImage(file)), cpu_(guest::createCpu(backend)) {
    argumentSlot_ = cpu_->allocateRuntimeData(4);
    targetSlot_ = cpu_->allocateRuntimeData(4);
    resultSlot_ = cpu_->allocateRuntimeData(4);

    std::vector<uint8_t> code;
    try {
        code = applyFixups(image_, guest::kCodeBase, {});
    } catch (const LinkFailure& failure) {
        throw std::runtime_error(failure.message);
    }
    // Rounds the size up to a multiple of 16, so 0x123 bytes become 0x130. This must come before
    // the trampolines are built, since their start address is taken from the size.
    code.resize((code.size() + 15) & ~size_t(15));

    // push dword [argument]; call dword [target]; add esp, 4; then store EAX or st0; ret
    GuestCode trampolines(guest::kCodeBase + uint32_t(code.size()));
    auto callTarget = [&] {
        trampolines.raw({0xFF, 0x35}).imm32(argumentSlot_).raw({0xFF, 0x15}).imm32(targetSlot_);
        trampolines.raw({0x83, 0xC4, 0x04});
    };
    intTrampoline_ = trampolines.here();
    callTarget();
    trampolines.raw({0xA3}).imm32(resultSlot_).ret();  // mov [result], eax
    floatTrampoline_ = trampolines.here();
    callTarget();
    trampolines.raw({0xD9, 0x1D}).imm32(resultSlot_).ret();  // fstp dword [result]
    code.insert(code.end(), trampolines.bytes().begin(), trampolines.bytes().end());

    // 16 KiB mapped beyond the code for addCode; codeLimit_ marks its end.
    constexpr uint32_t kSpareCode = 0x4000;
    cpu_->mapCodeBlock(uint32_t(code.size()) + kSpareCode);
    codeEnd_ = guest::kCodeBase + uint32_t(code.size());
    codeLimit_ = codeEnd_ + kSpareCode;
    std::memcpy(cpu_->memory().writeBytes(guest::kCodeBase, uint32_t(code.size())).data(), code.data(), code.size());
    cpu_->setFpuControl(guest::kProgramFpuControl);
}

// Starts at the next multiple of 16 after the code so far. The limit is checked before anything is
// written, so a block that does not fit throws and leaves codeEnd_ as it was.
guest::GuestAddr LoadedModule::addCode(const std::vector<uint8_t>& code) {
    guest::GuestAddr address = nextCode();
    if (address + code.size() > codeLimit_) throw std::length_error("no room for more benchmark code");
    std::memcpy(cpu_->memory().writeBytes(address, uint32_t(code.size())).data(), code.data(), code.size());
    codeEnd_ = address + uint32_t(code.size());
    return address;
}

// The first call builds both modules, whichever backend it asks for; later calls only choose
// between them.
LoadedModule& loopsModule(guest::CpuChoice backend) {
    static LoadedModule native(VEXIL_BENCH_LOOPS_MODULE, guest::CpuChoice::Native);
    static LoadedModule emulated(VEXIL_BENCH_LOOPS_MODULE, guest::CpuChoice::Emulated);
    return backend == guest::CpuChoice::Native ? native : emulated;
}

guest::GuestAddr LoadedModule::symbol(const std::string& name) const {
    for (const ModuleEntry& entry : image_.symbols)
        if (entry.name == name) return guest::kCodeBase + entry.offset;
    throw std::runtime_error("the module has no symbol " + name);
}

// The name is looked up before the guest runs, so an unknown one throws without a call.
void LoadedModule::callThrough(guest::GuestAddr trampoline, const std::string& function, int32_t argument) {
    cpu_->memory().write<int32_t>(argumentSlot_, argument);
    cpu_->memory().write<uint32_t>(targetSlot_, symbol(function));
    if (auto fault = cpu_->call(trampoline)) throw std::runtime_error(function + " faulted");
}

int32_t LoadedModule::callInt(const std::string& function, int32_t argument) {
    callThrough(intTrampoline_, function, argument);
    return cpu_->memory().read<int32_t>(resultSlot_);
}

// The trampoline's fstp pops st0, so repeated calls do not fill the x87 register stack.
float LoadedModule::callFloat(const std::string& function, int32_t argument) {
    callThrough(floatTrampoline_, function, argument);
    return cpu_->memory().read<float>(resultSlot_);
}

}  // namespace vexil::bench
