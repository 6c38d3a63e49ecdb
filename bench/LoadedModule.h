// A program module linked into a fresh guest CPU, whose functions the benchmarks call with
// one integer argument.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <memory>
#include "guest/GuestCpu.h"
#include "host/ModuleImage.h"

namespace vexil::bench {

class LoadedModule {
public:
    // Links the module at the code base with no runtime symbols. Throws on any failure.
    explicit LoadedModule(const std::filesystem::path& file, guest::CpuChoice backend = guest::CpuChoice::Emulated);

    int32_t callInt(const std::string& function, int32_t argument);
    float callFloat(const std::string& function, int32_t argument);

    guest::GuestCpu& cpu() { return *cpu_; }
    // Places code of the benchmark's own after the module's, within a few KiB; its address.
    guest::GuestAddr addCode(const std::vector<uint8_t>& code);
    guest::GuestAddr nextCode() const { return (codeEnd_ + 15) & ~15u; }

private:
    guest::GuestAddr symbol(const std::string& name) const;
    void callThrough(guest::GuestAddr trampoline, const std::string& function, int32_t argument);

    ModuleImage image_;
    std::unique_ptr<guest::GuestCpu> cpu_;
    // Arguments and results live in runtime data, away from the code pages.
    guest::GuestAddr argumentSlot_ = 0, targetSlot_ = 0, resultSlot_ = 0;
    guest::GuestAddr intTrampoline_ = 0, floatTrampoline_ = 0;
    guest::GuestAddr codeEnd_ = 0, codeLimit_ = 0;
};

// The loops module on each backend, loaded once (one native CPU exists at a time).
LoadedModule& loopsModule(guest::CpuChoice backend);

}  // namespace vexil::bench
