// Feeds arbitrary program files to the image sources, the image reader and the fix-up linker.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/ExitCodes.h"
#include "host/Fixups.h"
#include "host/ImageSource.h"
#include "host/ModuleImage.h"

using namespace vexil;

namespace {

const SymbolTable& runtimeSymbols() {
    static const SymbolTable table = {{"__vxAbs", 0x10000}, {"__vxDebugStmt", 0x10008}, {"_fend", 0x10010}};
    return table;
}

// Aborts instead of using assert, so the checks also hold in builds that define NDEBUG.
void check(bool holds) {
    if (!holds) std::abort();
}

// A missing-symbol failure must name the first missing symbol in its message; the list is tested
// for emptiness before front() reads it.
bool isKnownFailure(const LinkFailure& failure) {
    if (failure.exitCode == kExitDamagedModule) return failure.message == kUnableToRunModule;
    return failure.exitCode == kExitMissingSymbol && !failure.missing.empty() &&
           failure.message == kCantFindSymbol + failure.missing.front();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const std::optional<std::span<const uint8_t>> bytes = moduleBytesOf(file);
    if (!bytes) return 0;
    // The module must be a view into the input itself; an empty span may point anywhere.
    check(bytes->empty() || (bytes->data() >= data && bytes->data() + bytes->size() <= data + size));

    const std::optional<ModuleImage> image = parseModuleImage(*bytes);
    const std::optional<size_t> length = moduleImageLength(*bytes);
    check(image.has_value() == length.has_value());
    if (!image) return 0;
    check(*length <= bytes->size());
    // Compares parsed images, not bytes, so an input needn't be in the serializer's own form.
    check(parseModuleImage(serializeModuleImage(*image)) == image);

    try {
        // Linking must keep the code's size. Only LinkFailure is caught; another exception escapes
        // and ends the run.
        check(applyFixups(*image, 0x00400000, runtimeSymbols()).size() == image->code.size());
    } catch (const LinkFailure& failure) {
        check(isKnownFailure(failure));
    }
    return 0;
}
