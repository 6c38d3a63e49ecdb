/*
 * Checks how applyFixups links a module image at a base address: which value each 32-bit field
 * receives, and which LinkFailure comes out when a name or an offset is bad. The images are small
 * zeroed code buffers, with addends written into the fields by hand.
 */
#include "host/Fixups.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vexil {
namespace {

// Copies the bytes because a field may sit at an unaligned offset. The caller keeps at + 4 within
// the code.
uint32_t field(const std::vector<uint8_t>& code, size_t at) {
    uint32_t value;
    std::memcpy(&value, code.data() + at, 4);
    return value;
}

ModuleImage imageWithCode(std::vector<uint8_t> code) {
    ModuleImage image;
    image.code = std::move(code);
    return image;
}

TEST(Fixups, PatchesRelativeAndAbsoluteFieldsKeepingAddends) {
    ModuleImage image = imageWithCode(std::vector<uint8_t>(16, 0));
    image.code[4] = 0xFC;  // relative addend -4
    image.code[5] = image.code[6] = image.code[7] = 0xFF;
    image.code[8] = 12;  // absolute addend +12
    image.symbols = {{"_main", 0}, {"_fend", 12}};
    image.relativeFixups = {{"_fend", 4}, {"__vxAbs", 0}};
    image.absoluteFixups = {{"_main", 8}};
    const SymbolTable runtime = {{"_fend", 0x10000}, {"__vxAbs", 0x10008}};

    std::vector<uint8_t> code = applyFixups(image, 0x400000, runtime);
    // The base cancels out between a module's own symbols, but not here: the target is outside the
    // module, and the unsigned difference wraps as a 32-bit displacement does.
    EXPECT_EQ(field(code, 0), 0x10008u - 0x400000u);  // runtime target, from the field's address
    EXPECT_EQ(field(code, 4), 12u - 4u - 4u);         // the module's own _fend shadows the runtime's
    EXPECT_EQ(field(code, 8), 0x400000u + 12u);
    EXPECT_EQ(image.code[8], 12);  // the image itself is untouched
}

TEST(Fixups, FailuresCarryTheMessageAndExitCode) {
    struct Case {
        const char* name;
        ModuleImage image;
        std::string message;
        int exitCode;
    };
    ModuleImage unknown = imageWithCode(std::vector<uint8_t>(8, 0));
    unknown.relativeFixups = {{"_nowhere", 0}};
    ModuleImage fieldPastEnd = imageWithCode(std::vector<uint8_t>(8, 0));
    // A field at 5 needs bytes 5 to 8, but the last one is 7.
    fieldPastEnd.absoluteFixups = {{"_main", 5}};
    fieldPastEnd.symbols = {{"_main", 0}};
    ModuleImage hugeOffset = imageWithCode(std::vector<uint8_t>(8, 0));
    // 0xFFFFFFFE + 4 wraps to 2 in 32 bits, which would pass a bounds check made on the sum.
    hugeOffset.relativeFixups = {{"_main", 0xFFFFFFFE}};
    hugeOffset.symbols = {{"_main", 0}};
    ModuleImage symbolPastEnd = imageWithCode(std::vector<uint8_t>(8, 0));
    // Offset 8 is one past the last byte, and the symbol is refused even though no fix-up uses it.
    symbolPastEnd.symbols = {{"_main", 8}};

    const Case cases[] = {
        {"unknown name", unknown, "Can't find symbol: _nowhere", 5},
        {"field past the end", fieldPastEnd, kUnableToRunModule, -1},
        {"offset that wraps", hugeOffset, kUnableToRunModule, -1},
        {"symbol past the end", symbolPastEnd, kUnableToRunModule, -1},
    };
    for (const Case& c : cases) {
        try {
            applyFixups(c.image, 0x400000, {});
            ADD_FAILURE() << c.name << ": linked";
        } catch (const LinkFailure& failure) {
            EXPECT_EQ(failure.message, c.message) << c.name;
            EXPECT_EQ(failure.exitCode, c.exitCode) << c.name;
        }
    }
}

TEST(Fixups, EveryMissingNameIsListedOnceInFixupOrder) {
    ModuleImage image = imageWithCode(std::vector<uint8_t>(16, 0));
    image.symbols = {{"_main", 0}};
    image.relativeFixups = {{"_fb", 0}, {"_main", 4}, {"_fa", 8}};
    image.absoluteFixups = {{"_fb", 12}, {"_fc", 12}};
    try {
        applyFixups(image, 0x400000, {});
        ADD_FAILURE() << "linked";
    } catch (const LinkFailure& failure) {
        // The message names only the first missing symbol, while missing holds them all: relative
        // fix-ups before absolute ones, with the second _fb dropped.
        EXPECT_EQ(failure.message, "Can't find symbol: _fb");
        EXPECT_EQ(failure.missing, (std::vector<std::string>{"_fb", "_fa", "_fc"}));
    }
    // A damaged fix-up after a missing name: the missing name was the first failure.
    image.absoluteFixups = {{"_fc", 14}};
    // The field at 14 would run to byte 17 of 16 bytes of code.
    try {
        applyFixups(image, 0x400000, {});
        ADD_FAILURE() << "linked";
    } catch (const LinkFailure& failure) {
        EXPECT_EQ(failure.message, "Can't find symbol: _fb");
    }
}

}  // namespace
}  // namespace vexil
