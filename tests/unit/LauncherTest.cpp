// Launching programs and documents: how a command text is split and what would be started.
#include "sys/Launcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace vexil::sys;
namespace fs = std::filesystem;

// A leading quote takes the file up to its closing quote, and parameters may follow without a
// space. With no closing quote the whole text, quote included, is the file.
TEST(Launcher, CommandTextSplitsIntoFileAndTrimmedParameters) {
    const std::pair<const char*, LaunchCommand> cases[] = {
        {"notes.txt", {"notes.txt", ""}},
        {"   game.exe  -x 1  ", {"game.exe", "-x 1"}},
        {"\"/games/My Game/run\"  -level 2 ", {"/games/My Game/run", "-level 2"}},
        {"\"/games/My Game/run\"-fast", {"/games/My Game/run", "-fast"}},
        {"\"/no/closing quote -x", {"\"/no/closing quote -x", ""}},
        {"tool    ", {"tool", ""}},
        {"   ", {"", ""}},
    };
    for (const auto& [command, expected] : cases) EXPECT_EQ(splitLaunchCommand(command), expected) << command;
    // Empty text gives no command, whereas blanks give one with an empty file.
    EXPECT_FALSE(splitLaunchCommand(""));
}

// Blanks split except between quotes, which vanish even inside a word: x"y z" becomes xy z. Shell
// signs stay ordinary characters.
TEST(Launcher, ParametersBecomeArgumentsWithoutAShell) {
    EXPECT_EQ(splitParameters("-a  \"two words\" x\"y z\" $(rm -rf /) ; `id` |more"),
              (std::vector<std::string>{"-a", "two words", "xy z", "$(rm", "-rf", "/)", ";", "`id`", "|more"}));
    EXPECT_EQ(splitParameters(""), std::vector<std::string>{});
    // A pair of quotes is one empty argument; empty text is none.
    EXPECT_EQ(splitParameters("\"\""), std::vector<std::string>{""});
}

// Supplies an executable in a folder with a space in its name, and a plain text file.
class LaunchTarget : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vexil-launch-" + std::to_string(::getpid()));
        fs::create_directories(folder / "My Tools");
        program = folder / "My Tools" / "tool";
        fs::copy_file("/bin/true", program, fs::copy_options::overwrite_existing);
        document = folder / "readme.txt";
        std::ofstream(document) << "text";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder, program, document;
};

TEST_F(LaunchTarget, ProgramsStartDirectlyAndDocumentsThroughTheOpener) {
    EXPECT_EQ(launchArguments({program.string(), "-x \"a b\""}),
              (std::vector<std::string>{program.string(), "-x", "a b"}));
    // A document goes to the opener and its parameters are dropped.
    EXPECT_EQ(launchArguments({document.string(), "ignored"}), (std::vector<std::string>{"xdg-open", document}));
    EXPECT_EQ(launchArguments({"https://example.org/", ""}),
              (std::vector<std::string>{"xdg-open", "https://example.org/"}));
    // The ./ keeps the opener from reading a leading dash as an option.
    EXPECT_EQ(launchArguments({"-rf", ""}), (std::vector<std::string>{"xdg-open", "./-rf"}));
    std::vector<std::string> onPath = launchArguments({"true", "x"});
    ASSERT_EQ(onPath.size(), 2u);
    // The folder found on PATH differs between systems, so just the ending is checked.
    EXPECT_TRUE(onPath[0].ends_with("/true")) << onPath[0];

    // Backslashes are accepted as separators and come back as slashes.
    std::string windowsStyle = folder.string() + "\\My Tools\\tool";
    EXPECT_EQ(launchArguments({windowsStyle, ""}), (std::vector<std::string>{program.string()}));
}

TEST_F(LaunchTarget, AStartedProgramRunsWithItsArguments) {
    fs::path made = folder / "made by touch";
    ASSERT_TRUE(spawnDetached(launchArguments(*splitLaunchCommand("touch \"" + made.string() + "\""))));
    // The child runs on its own, so poll for its file for up to 500 * 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(made); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(made));
    EXPECT_FALSE(spawnDetached({folder.string() + "/missing"}));
    EXPECT_FALSE(spawnDetached({}));
}
