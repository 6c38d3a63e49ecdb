/*
 * Compiles short C sources to 32-bit x86 ELF objects, converts them with `moduleFromElfObject`,
 * and either runs the resulting image or inspects its code, symbols and fixups. Running shows that
 * the fixups suffice at different load addresses, while the inspecting tests pin down what each
 * table holds. The remaining tests feed in objects that cannot be expressed or are damaged, where
 * `ModuleBuildError` is the one accepted way to fail.
 */
#include "cli/tools/ElfModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/unit/ModuleTestSupport.h"

namespace vexil {
namespace {

using test::compileC;
using test::loadLe32;

// Both opcodes are one byte followed by a 32-bit displacement, counted from the end of the
// instruction.
constexpr uint8_t kJumpRel32 = 0xe9;
constexpr uint8_t kCallRel32 = 0xe8;

// The helper comes first in the shared text section, so the entry is not at its start and the
// image has to begin with a jump to it.
const char* const kHelperBeforeMain =
    "static int helper(int x) { return x + 1; }\n"
    "int __MAIN(void) { return helper(41); }\n";
// Needs an absolute address in data: `greeting` holds a pointer to the string, and the program
// returns its second character, 'e'.
const char* const kStringPointer =
    "const char* greeting = \"hello\";\n"
    "int __MAIN(void) { return greeting[1]; }\n";
const char* const kRuntimeCall =
    "int _fend(int);\n"
    "int __MAIN(void) { return _fend(2) + 1; }\n";

ModuleImage convert(const std::string& source, const std::string& flags = "") {
    return moduleFromElfObject(compileC(source, flags));
}

// Gives the first entry of that name, or null. The pointer leads into `table`, so it must not
// outlive the image it came from.
const ModuleEntry* findEntry(const std::vector<ModuleEntry>& table, const std::string& name) {
    auto found = std::find_if(table.begin(), table.end(), [&](const ModuleEntry& entry) { return entry.name == name; });
    return found == table.end() ? nullptr : &*found;
}

// One program to convert and run. `startsWithJump` tells whether the image must open with a jump
// because the entry was not placed first.
struct Program {
    const char* name;
    const char* source;
    const char* flags;
    int32_t result;
    bool startsWithJump;
};

// The results are chosen so that a wrong address shows in the value: the pointer table gives 2 *
// 10 + 1 = 21 and would give 12 with its entries swapped, and the common symbols give 0 + 4 * 10 +
// 3 = 43. In the last program `_fend` has to be the module's own, giving 5 * 2 = 10.
const Program kPrograms[] = {
    {"entry alone", "int __MAIN(void) { return 7; }", "", 7, false},
    {"entry after a helper", kHelperBeforeMain, "", 42, true},
    {"entry in its own section", kHelperBeforeMain, "-ffunction-sections", 42, false},
    {"string through a data pointer", kStringPointer, "-fdata-sections", 'e', false},
    {"function pointer table",
     "static int one(void) { return 1; }\n"
     "static int two(void) { return 2; }\n"
     "int (*const table[])(void) = {one, two};\n"
     "int __MAIN(void) { return table[1]() * 10 + table[0](); }\n",
     "-ffunction-sections", 21, false},
    {"zeroed and writable bss",
     "static int counters[1000];\n"
     "int __MAIN(void) {\n"
     "  int sum = 0;\n"
     "  for (int i = 0; i < 1000; ++i) sum += counters[i];\n"
     "  counters[999] = 5;\n"
     "  return sum + counters[999];\n"
     "}\n",
     "", 5, false},
    {"common symbols",
     "int shared[3];\nshort lone;\n"
     "int __MAIN(void) { shared[2] = 4; lone = 3; return shared[0] + shared[2] * 10 + lone; }\n",
     "-fcommon", 43, false},
    {"runtime call", kRuntimeCall, "", 103, false},
    {"runtime data plus an addend",
     "extern char _vxBuf[];\n"
     "char* const cursor = _vxBuf + 3;\n"
     "int __MAIN(void) { return *cursor; }\n",
     "", 'D', false},
    {"module function shadows a runtime one",
     "int _fend(int x) { return x * 2; }\n"
     "int __MAIN(void) { return _fend(5); }\n",
     "-O1", 10, true},
};

TEST(ElfModule, ConvertedProgramsRunAtAnyBase) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ModuleImage image = convert(program.source, program.flags);
        ASSERT_FALSE(image.code.empty());
        EXPECT_EQ(image.code[0] == kJumpRel32, program.startsWithJump);
        // Jump or not, offset 0 is where execution enters, so `__MAIN` is listed first and at 0.
        EXPECT_EQ(image.symbols.at(0), (ModuleEntry{"__MAIN", 0}));
        // A missing fixup could go unnoticed at one address, so the same image runs at two. The
        // bss program writes to its array and must still give 5 the second time, so each run has
        // to start from unmodified contents.
        EXPECT_EQ(test::runModule(image, 0x00400000), program.result);
        EXPECT_EQ(test::runModule(image, 0x007ff000), program.result);
    }
}

TEST(ElfModule, RuntimeCallBecomesRelativeFixupHoldingMinusFour) {
    const ModuleImage image = convert(kRuntimeCall);
    ASSERT_EQ(image.relativeFixups.size(), 1u);
    const ModuleEntry& fixup = image.relativeFixups[0];
    EXPECT_EQ(fixup.name, "_fend");
    // Guards the subtraction below, which would wrap for an offset of 0.
    ASSERT_GE(fixup.offset, 1u);
    EXPECT_EQ(image.code.at(fixup.offset - 1), kCallRel32);
    // The fixup marks the displacement field, but the processor counts from the field's end, four
    // bytes on. With the field at 0x10 and the target at 0x100, 0x100 - 0x10 - 4 = 0xec, and 0x14
    // + 0xec is 0x100 again.
    EXPECT_EQ(loadLe32(image.code, fixup.offset), -4);
    EXPECT_TRUE(image.absoluteFixups.empty());
}

TEST(ElfModule, DataPointerIsAbsoluteFixupAgainstTheStringSectionStart) {
    const ModuleImage image = convert(kStringPointer);
    const ModuleEntry* greeting = findEntry(image.symbols, "greeting");
    ASSERT_TRUE(greeting);
    // The pointer variable is itself the word to be fixed up, so the fixup sits at the offset of
    // `greeting`.
    auto fixup = std::find_if(image.absoluteFixups.begin(), image.absoluteFixups.end(),
                              [&](const ModuleEntry& f) { return f.offset == greeting->offset; });
    ASSERT_NE(fixup, image.absoluteFixups.end());
    EXPECT_TRUE(fixup->name.starts_with(".sec.")) << fixup->name;
    const ModuleEntry* sectionStart = findEntry(image.symbols, fixup->name);
    ASSERT_TRUE(sectionStart);

    // Length 6 takes in the terminating zero, so the whole literal is searched for.
    const std::string hello("hello", 6);
    const auto found = std::search(image.code.begin(), image.code.end(), hello.begin(), hello.end());
    ASSERT_NE(found, image.code.end());
    // The word in the image holds the string's distance from its section's start. Adding the
    // start's offset must lead to where the bytes were found.
    EXPECT_EQ(sectionStart->offset + loadLe32(image.code, greeting->offset), found - image.code.begin());
}

// The distance between two places in one block stays the same wherever it is loaded, so the
// converter can fill it in. The static helper is not exported either, leaving `__MAIN` as the only
// symbol.
TEST(ElfModule, ReferencesInsideTheBlockNeedNoFixups) {
    const ModuleImage image = convert(kHelperBeforeMain);
    EXPECT_TRUE(image.relativeFixups.empty());
    EXPECT_TRUE(image.absoluteFixups.empty());
    EXPECT_EQ(image.symbols, (std::vector<ModuleEntry>{{"__MAIN", 0}}));
}

// Unwind tables refer to the code they describe and would bring in bytes and fixups of their own;
// the images must be equal in full.
TEST(ElfModule, UnwindTablesAreDropped) {
    EXPECT_EQ(convert(kHelperBeforeMain, "-fasynchronous-unwind-tables"), convert(kHelperBeforeMain));
}

TEST(ElfModule, ExportsGlobalsAndKeepsBssInTheBlock) {
    const ModuleImage image = convert(
        "int counters[1000];\n"
        "int _fend(int x) { return x; }\n"
        "int __MAIN(void) { return _fend(counters[0]); }\n");
    EXPECT_TRUE(findEntry(image.symbols, "_fend"));
    EXPECT_FALSE(findEntry(image.relativeFixups, "_fend"));
    const ModuleEntry* counters = findEntry(image.symbols, "counters");
    ASSERT_TRUE(counters);
    // An object file stores only the size of bss, so the image has to supply the 1000 * 4 zero
    // bytes itself. This check also keeps the iterators below within the code.
    ASSERT_LE(counters->offset + 4000u, image.code.size());
    EXPECT_TRUE(std::all_of(image.code.begin() + counters->offset, image.code.begin() + counters->offset + 4000,
                            [](uint8_t byte) { return byte == 0; }));
}

// A source that must be refused. Each of `messageParts` has to occur in the error's text, so that
// the message names the cause.
struct Refusal {
    const char* name;
    const char* source;
    const char* flags;
    std::vector<std::string> messageParts;
};

const Refusal kRefusals[] = {
    {"no entry", "int main(void) { return 0; }", "", {"no __MAIN entry function"}},
    {"static entry", "static int __MAIN(void) { return 0; }\nint (*keep)(void) = __MAIN;", "", {"global"}},
    {"position-independent code",
     "int _fend(int);\nint counter;\nint __MAIN(void) { return _fend(counter); }",
     "-fpic",
     {"R_386_GOT", "-fno-pic"}},
    {"thread-local storage", "__thread int perThread;\nint __MAIN(void) { return perThread; }", "", {"thread-local"}},
    {"16-bit reference",
     "asm(\".pushsection .data\\n.word _fend\\n.popsection\");\n"
     "int __MAIN(void) { return 0; }",
     "",
     {"R_386_16", "_fend"}},
};

TEST(ElfModule, RefusesWhatAnImageCannotExpress) {
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const std::vector<uint8_t> object = compileC(refusal.source, refusal.flags);
        // Caught by hand because the message is examined. Reaching ADD_FAILURE means that nothing
        // was thrown.
        try {
            moduleFromElfObject(object);
            ADD_FAILURE() << "converted";
        } catch (const ModuleBuildError& error) {
            for (const std::string& part : refusal.messageParts)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
        }
    }
}

TEST(ElfModule, RefusesRelaRelocations) {
    std::vector<uint8_t> object = compileC(kRuntimeCall);
    // Retype the first REL section as RELA.
    const uint32_t tableOffset = uint32_t(loadLe32(object, 32));
    const uint16_t count = uint16_t(object.at(48) | object.at(49) << 8);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t type = tableOffset + i * 40 + 4;
        if (object.at(type) == 9) {
            object[type] = 4;
            break;
        }
    }
    try {
        moduleFromElfObject(object);
        ADD_FAILURE() << "converted";
    } catch (const ModuleBuildError& error) {
        EXPECT_NE(std::string(error.what()).find("RELA"), std::string::npos) << error.what();
    }
}

TEST(ElfModule, TruncatedObjectIsRefused) {
    const std::vector<uint8_t> object = compileC(kStringPointer);
    // Tries each proper prefix, from no bytes at all to all but the last one.
    for (size_t length = 0; length < object.size(); ++length) {
        // An exact-size copy, so ASan flags any read past the end.
        const std::vector<uint8_t> truncated(object.begin(), object.begin() + length);
        EXPECT_THROW(moduleFromElfObject(truncated), ModuleBuildError) << "length " << length;
    }
}

TEST(ElfModule, OverwrittenBytesGiveAnErrorOrAConsistentImage) {
    const std::vector<uint8_t> original = compileC(
        "int _fend(int);\n"
        "const char* greeting = \"hello\";\n"
        "static int counters[4];\n"
        "static int helper(int x) { return x + counters[1]; }\n"
        "int __MAIN(void) { return _fend(helper(greeting[1])); }\n");
    for (size_t at = 0; at < original.size(); ++at) {
        // Values at the edges of signed and unsigned bytes, written one at a time into a fresh
        // copy, so each result comes from a single changed byte.
        for (uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            std::vector<uint8_t> object = original;
            object[at] = value;
            try {
                const ModuleImage image = moduleFromElfObject(object);
                // A fixup covers four bytes and may end exactly at the end of the code, while a
                // symbol must lie before it. The sum is taken in 64 bits, so an offset such as
                // 0xfffffffe cannot wrap round to 2 and pass.
                for (const auto* table : {&image.relativeFixups, &image.absoluteFixups})
                    for (const ModuleEntry& fixup : *table)
                        EXPECT_LE(fixup.offset + 4ull, image.code.size()) << "byte " << at;
                for (const ModuleEntry& symbol : image.symbols)
                    EXPECT_LT(symbol.offset, image.code.size()) << "byte " << at;
            } catch (const ModuleBuildError&) {
            }
        }
    }
}

}  // namespace
}  // namespace vexil
