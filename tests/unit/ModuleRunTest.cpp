// Module images written by the test, run by the vexil command as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/ModuleImage.h"
#include "tests/support/TestPe.h"

using namespace vexil;
namespace fs = std::filesystem;

namespace {

// The build defines VEXIL_BINARY_DIR as a string literal, which the compiler joins to the name
// after it.
const std::string kVexil = VEXIL_BINARY_DIR "/vexil";

// What one command left behind: both output streams in full and its exit status.
struct Outcome {
    std::string out, err;
    int status;
};

class ModuleRun : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at the same time out of each
        // other's files.
        directory = fs::temp_directory_path() / ("vexil-module-run-" + std::to_string(::getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path path = directory / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // A file that can't be opened reads as empty text.
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Outcome run(const std::string& command) {
        std::string line = "cd '" + directory.string() + "' && SDL_VIDEODRIVER=offscreen " + command +
                           " >out.txt 2>err.txt </dev/null";
        int status = std::system(line.c_str());
        std::string err = slurp(directory / "err.txt");
        for (const char* first : {"cpu native\n", "cpu emulated\n"})  // a debug run's first event
            if (err.starts_with(first)) err.erase(0, std::strlen(first));
        return {slurp(directory / "out.txt"), err, WEXITSTATUS(status)};
    }

    Outcome debug(const ModuleImage& image) { return debugBytes(serializeModuleImage(image)); }
    Outcome debugBytes(const std::vector<uint8_t>& bytes) {
        write("program.vxm", bytes);
        return run(kVexil + " debug program.vxm");
    }

    fs::path directory;
};

const std::string kEnded = "stop\ninfo: Program has ended\n";
const std::string kUnableToRun = "Error: Unable to run Vexil Basic module\n";

// 0xC3 is the x86 near return, the shortest program that comes back to its caller.
ModuleImage returning(std::vector<uint8_t> code = {0xC3}) { return ModuleImage{std::move(code), {}, {}, {}}; }

// push offset "boom"; call __vxStrConst; add esp, 4; push eax; call _fruntimeerror; add esp, 4; ret; "boom"
ModuleImage failingWithBoom() {
    ModuleImage image;
    // The pushed operand is at offset 1 and the two call operands at 6 and 15. A call counts from
    // the end of its four-byte operand while the fix-up names its start, hence the stored -4 (FC
    // FF FF FF). The code and padding fill 27 bytes, so the text starts at 0x1B.
    image.code = {0x68, 0x1B, 0,    0,    0,    0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0x83, 0xC4, 0x04, 0x50, 0xE8, 0xFC,
                  0xFF, 0xFF, 0xFF, 0x83, 0xC4, 0x04, 0xC3, 0x90, 0x90, 0x90, 0x90, 'b',  'o',  'o',  'm',  0};
    image.symbols = {{"__MAIN", 0}};
    image.relativeFixups = {{"__vxStrConst", 6}, {"_fruntimeerror", 15}};
    image.absoluteFixups = {{"__MAIN", 1}};  // addend 0x1B: the text after the code
    return image;
}

}  // namespace

TEST_F(ModuleRun, TheSmallestImageRunsItsOnlyByte) {
    Outcome outcome = debug(returning());
    EXPECT_EQ(outcome.err, kEnded);
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(ModuleRun, SymbolOffsetsMustLieInsideTheCode) {
    ModuleImage image = returning({0xC3, 0x90});
    image.symbols = {{"last", 1}};
    EXPECT_EQ(debug(image).err, kEnded);
    // With two bytes of code, offset 1 is the last valid one and 2, equal to the size, is already
    // outside.
    image.symbols = {{"last", 1}, {"past", 2}};
    Outcome outcome = debug(image);
    EXPECT_EQ(outcome.err, kUnableToRun);
    EXPECT_EQ(outcome.status, 255);
}

TEST_F(ModuleRun, NegativeCountsReadNoEntries) {
    // A code size of 1 in little-endian order, then that one byte.
    std::vector<uint8_t> bytes = {1, 0, 0, 0, 0xC3};
    // Each of the three table counts is -5; read as unsigned it would ask for over four billion
    // entries.
    for (int table = 0; table < 3; ++table) bytes.insert(bytes.end(), {0xFB, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(debugBytes(bytes).err, kEnded);
}

TEST_F(ModuleRun, MalformedImagesAreRefused) {
    std::vector<uint8_t> good = serializeModuleImage(failingWithBoom());
    // The vexil command tells what the file is before anything is linked.
    const std::string code = "vexil: program.vxm: is a truncated module image: it ends inside its code\n";
    const std::string tables =
        "vexil: program.vxm: is a truncated or damaged module image: its symbol and fix-up tables end early\n";
    // The image has 4 size bytes and 32 code bytes, so a cut at 45 leaves nine bytes of tables.
    // These cases exit with 1 and a message naming the file, unlike the linker's refusal below.
    std::vector<std::pair<std::vector<uint8_t>, std::string>> bad = {
        {{}, "vexil: program.vxm: is empty\n"},
        {{5, 0, 0, 0, 0xC3}, code},                                       // code larger than the file
        {std::vector<uint8_t>(good.begin(), good.end() - 1), tables},     // truncated last table
        {std::vector<uint8_t>(good.begin(), good.begin() + 45), tables},  // cut inside a name
        {{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, "vexil: program.vxm: is not a module image\n"},  // no program's size
    };
    for (const auto& [bytes, message] : bad) {
        Outcome outcome = debugBytes(bytes);
        EXPECT_EQ(outcome.err, message);
        EXPECT_EQ(outcome.status, 1);
    }
    // The linker refuses what reads well but points outside the code.
    ModuleImage fixupOutside = failingWithBoom();
    // The code is 32 bytes, so a four-byte field at 29 would cover 29 to 32, one past the end.
    fixupOutside.absoluteFixups = {{"__MAIN", uint32_t(fixupOutside.code.size() - 3)}};
    Outcome outcome = debug(fixupOutside);
    EXPECT_EQ(outcome.err, kUnableToRun);
    EXPECT_EQ(outcome.status, 255);
}

TEST_F(ModuleRun, UnresolvedNamesStopTheLinkAsSpelled) {
    for (const char* name : {"_vxStrConst", "_fEnd", "_fnosuchcommand"}) {
        ModuleImage image = returning({0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xC3});
        image.relativeFixups = {{name, 1}};
        Outcome outcome = debug(image);
        EXPECT_EQ(outcome.err, std::string("Error: Can't find symbol: ") + name + "\n");
        EXPECT_EQ(outcome.status, 5);
    }
}

TEST_F(ModuleRun, ALinkFailureListsEveryMissingName) {
    ModuleImage image = returning({0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xC3});
    image.relativeFixups = {{"_fnosuch", 1}, {"_fend", 6}};
    image.absoluteFixups = {{"_fnosuch", 6}, {"_falsonot", 1}};
    Outcome outcome = debug(image);
    EXPECT_EQ(outcome.err,
              "Error: Can't find symbol: _fnosuch\n"
              "vexil: the runtime lacks 2 symbols the module uses: _fnosuch _falsonot\n");
    EXPECT_EQ(outcome.status, 5);
}

// push 12; call _fbanksize (an unknown bank); add esp, 4; ret
ModuleImage failingOnBank12() {
    ModuleImage image = returning({0x90, 0x90, 0x6A, 0x0C, 0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0x83, 0xC4, 0x04, 0xC3});
    image.symbols = {{"__MAIN", 0}, {"check", 2}};
    image.relativeFixups = {{"_fbanksize", 5}};
    return image;
}

// nop; nop; xor ecx, ecx; div ecx; ret
ModuleImage dividingAt4() {
    ModuleImage image = returning({0x90, 0x90, 0x31, 0xC9, 0xF7, 0xF1, 0xC3});
    image.symbols = {{"__MAIN", 0}, {"divide", 2}};
    return image;
}

// call _fend; ret
ModuleImage ending() {
    ModuleImage image = returning({0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xC3});
    image.relativeFixups = {{"_fend", 1}};
    return image;
}

// Each kind of end, under the debugger and stand-alone: what standard error shows (the command,
// the handle and the place in the module) and the exit code.
TEST_F(ModuleRun, ErrorsSayWhereAndExitCodesTellHowTheProgramEnded) {
    struct Case {
        const char* name;
        ModuleImage image;
        std::string debugged, standAlone;
        int status;
    };
    const Case cases[] = {
        {"returned", returning(), kEnded, "", 0},
        {"End", ending(), "", "", 0},
        {"RuntimeError", failingWithBoom(),
         "stop at module+0x13 (__MAIN+0x13)\nerror: boom (in RuntimeError, at module+0x13 (__MAIN+0x13))\n",
         "Error!: boom (in RuntimeError, at module+0x13 (__MAIN+0x13))\n", 3},
        {"handle error", failingOnBank12(),
         "stop at module+0x9 (check+0x7)\n"
         "error: vxBank does not exist (in BankSize, handle 12, at module+0x9 (check+0x7))\n",
         "Error!: vxBank does not exist (in BankSize, handle 12, at module+0x9 (check+0x7))\n", 3},
        {"fault", dividingAt4(),
         "stop at module+0x4 (divide+0x2)\nerror: Integer divide by zero (at module+0x4 (divide+0x2))\n",
         "Error!: Integer divide by zero (at module+0x4 (divide+0x2))\n", 4},
    };
    for (const Case& c : cases) {
        Outcome debugged = debug(c.image);
        EXPECT_EQ(debugged.err, c.debugged) << c.name;
        EXPECT_EQ(debugged.status, c.status) << c.name;
        Outcome standAlone = run(kVexil + " run program.vxm");
        EXPECT_EQ(standAlone.err, c.standAlone) << c.name;
        EXPECT_EQ(standAlone.status, c.status) << c.name;
    }
}

TEST_F(ModuleRun, WindowsExecutablesCarryTheModuleAsResource1111) {
    std::vector<uint8_t> image = serializeModuleImage(failingWithBoom());
    test::TestPe pe = test::buildPe({{1, "not this one"}, {1111, std::string(image.begin(), image.end())}});
    write("game.exe", pe.bytes);
    EXPECT_EQ(run(kVexil + " debug game.exe").err,
              "stop at module+0x13 (__MAIN+0x13)\nerror: boom (in RuntimeError, at module+0x13 (__MAIN+0x13))\n");
    test::TestPe without = test::buildPe({{1, "no module"}});
    write("other.exe", without.bytes);
    Outcome outcome = run(kVexil + " debug other.exe");
    EXPECT_EQ(outcome.err, "vexil: other.exe: is a Windows executable without a program module (resource 1111)\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST_F(ModuleRun, PackedExecutablesRunStandAlone) {
    write("program.vxm", serializeModuleImage(failingWithBoom()));
    ASSERT_EQ(run(kVexil + " pack program.vxm -o game").status, 0);
    const std::string boom = "Error!: boom (in RuntimeError, at module+0x13 (__MAIN+0x13))\n";
    Outcome outcome = run("./game some arguments");
    EXPECT_EQ(outcome.err, boom);
    EXPECT_EQ(outcome.status, 3);
    // A packed game runs its own module even when given another program's file.
    EXPECT_EQ(run("./game program.vxm").err, boom);
}

TEST_F(ModuleRun, StandAloneRunsShowOnlyErrors) {
    write("ok.vxm", serializeModuleImage(returning()));
    Outcome outcome = run(kVexil + " run ok.vxm");
    // The same image under debug prints the lines of kEnded.
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
}
