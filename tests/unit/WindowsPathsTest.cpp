/*
 * Checks how Windows-style names are mapped onto a case-sensitive file system: paths, folder
 * listings, wildcards and library names. The path and listing tests work on a real temporary
 * folder that the fixture builds and removes, while the wildcard and library tests need no files
 * of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/DllCache.h"
#include "sys/WindowsPaths.h"

using namespace vexil;
namespace fs = std::filesystem;

namespace {

struct WindowsPathsInFolder : ::testing::Test {
    void SetUp() override {
        // Has to be a writable array, because mkdtemp replaces the X characters in place with the
        // name it made.
        char pattern[] = "/tmp/vexil-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "Assets" / "Levels");
        std::ofstream(root / "Assets" / "Levels" / "One.DAT") << "1";
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

}  // namespace

TEST_F(WindowsPathsInFolder, ComponentsResolveIgnoringLetterCase) {
    EXPECT_EQ(sys::resolvePath(at("assets\\LEVELS\\one.dat")), at("Assets/Levels/One.DAT"));
    EXPECT_EQ(sys::resolvePath(at("Assets/Levels/One.DAT")), at("Assets/Levels/One.DAT"));
    // A name to be created keeps its own spelling; the folders before it are found.
    EXPECT_EQ(sys::resolvePath(at("ASSETS\\levels\\New.txt")), at("Assets/Levels/New.txt"));
    // Once a folder is not found, the components after it keep their spelling; only the separators
    // change.
    EXPECT_EQ(sys::resolvePath(at("missing\\LEVELS\\x")), at("missing/LEVELS/x"));
    EXPECT_EQ(sys::resolvePath(at("assets\\levels\\")), at("Assets/Levels/"));
    // Dot components are kept as written and not folded away, yet the names after them are still
    // matched.
    EXPECT_EQ(sys::resolvePath(at("assets\\..\\ASSETS\\.\\levels")), at("Assets/../Assets/./Levels"));
}

TEST_F(WindowsPathsInFolder, ListingsStartWithDotEntriesThenGoByName) {
    std::ofstream(root / "Assets" / "b.txt") << "";
    std::ofstream(root / "Assets" / "A.txt") << "";
    auto entries = sys::listDirectory(at("Assets"));
    ASSERT_TRUE(entries);
    // Sorting ignores case: by byte value "Levels" would come before "b.txt".
    EXPECT_EQ(*entries, (std::vector<std::string>{".", "..", "A.txt", "b.txt", "Levels"}));
    EXPECT_FALSE(sys::listDirectory(at("nothing")));
}

// Only * and ? are special. Brackets stand for themselves, so "[ab]" matches "[AB]" but not "a".
TEST(WindowsPaths, WildcardsMatchIgnoringCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "anything", true}, {"*.txt", "A.TXT", true}, {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
        {"a?c", "ac", false},    {"*b*b", "abcbb", true},  {"[ab]", "[AB]", true},        {"[ab]", "a", false},
        {"", "", true},          {"x*", "", false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(sys::matchesWildcards(each.pattern, each.name), each.matches) << each.pattern << " " << each.name;
}

TEST(DllCache, WindowsLibraryNamesLookBesideTheProgramThenOnTheSearchPath) {
    DllCache cache("/games/demo");
    EXPECT_EQ(cache.candidates("fmod.dll"),
              (std::vector<std::string>{"/games/demo/fmod.so", "/games/demo/libfmod.so", "fmod.so", "libfmod.so"}));
    EXPECT_EQ(cache.candidates("Sound"),
              (std::vector<std::string>{"/games/demo/Sound.so", "/games/demo/libSound.so", "Sound.so", "libSound.so"}));
    // A name with a folder in it is tried only below the program's folder, without the search
    // path. An absolute one is tried only where it points.
    EXPECT_EQ(cache.candidates("plugins\\x.DLL"),
              (std::vector<std::string>{"/games/demo/plugins/x.so", "/games/demo/plugins/libx.so"}));
    // A name that already carries .so with a version is left as it is, with no added prefix or
    // ending.
    EXPECT_EQ(cache.candidates("libm.so.6"), (std::vector<std::string>{"/games/demo/libm.so.6", "libm.so.6"}));
    EXPECT_EQ(cache.candidates("/opt/lib/a.dll"), (std::vector<std::string>{"/opt/lib/a.so", "/opt/lib/liba.so"}));
    EXPECT_TRUE(cache.candidates("folder\\").empty());
    // A missing library and a missing function both give 0 instead of failing.
    EXPECT_EQ(cache.call("no-such-library.dll", "f", nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(cache.call("libm.so.6", "no_such_function", nullptr, 0, nullptr, 0), 0);
}
