// The application window on a real X server (run by tests/window/run_under_xvfb.sh; skipped
// on other video drivers).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "graphics/DisplayModes.h"
#include "platform/AppWindow.h"
#include "platform/input/DeviceInputDriver.h"

using namespace vexil;

namespace {

// Reads the pipe in pieces of up to 255 characters and joins them. A pipe that can't be opened
// gives an empty string, and the command's exit status is dropped, so callers judge by the text
// alone.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

// The title goes between single quotes in a shell command, so it must hold none itself. Error
// output is folded in, so a failed check can print why no window was found.
std::string windowInfo(const std::string& title) { return commandOutput("xwininfo -name '" + title + "' 2>&1"); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the window's message pump until `done` holds: the X server and the window manager take
// their time on a loaded machine. Gives up after ten seconds.
bool pumpUntil(AppWindow& window, const std::function<bool()>& done) {
    // Counts only the requested delays, 500 rounds of 20 ms; time spent inside `done`, which often
    // starts a process, comes on top.
    for (int waited = 0; waited < 10000; waited += 20) {
        if (done()) return true;
        if (!window.delay(20)) return false;
    }
    // One last look, since the final delay may have brought the awaited event.
    return done();
}

// Real X input through the XTEST extension, into the window with this title.
bool xdotool(const std::string& title, const std::string& actions) {
    // The search result carries over to the chained actions, so they act on the window found;
    // --sync holds them back until it has the focus.
    std::string command = "xdotool search --name '" + title + "' windowfocus --sync " + actions + " 2>&1";
    return std::system(command.c_str()) == 0;
}

// Reports 320 x 200 whatever size the window is opened at, which lets a test tell display units
// from window pixels.
struct Display final : DisplayDriver {
    int width() const override { return 320; }
    int height() const override { return 200; }
};

// Writes each position as "x y" into the test's own vector, which stays readable after the driver
// is handed over and must outlive the calls made to it.
struct MouseLog final : InputDriver {
    std::vector<std::string>& moves;
    explicit MouseLog(std::vector<std::string>& moves) : moves(moves) {}
    void keyDown(int) override {}
    void keyUp(int) override {}
    void mouseDown(int) override {}
    void mouseUp(int) override {}
    void setMousePosition(int x, int y) override { moves.push_back(std::to_string(x) + " " + std::to_string(y)); }
    void addMouseWheel(int) override {}
};

class UnderX11 : public testing::Test {
protected:
    void SetUp() override {
        window = AppWindow::create("", nullptr);
        ASSERT_TRUE(window);
        // SDL names its video driver only once video is initialised, so the window is created
        // before asking.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "x11")
            GTEST_SKIP() << "needs an X server (tests/window/run_under_xvfb.sh); video driver "
                         << (driver ? driver : "none") << ", SDL: " << SDL_GetError();
    }
    // The tests' factories capture locals by reference; clearing the factory keeps a later test
    // from calling one whose captures are gone.
    void TearDown() override { setInputDriverFactory(nullptr); }
    std::unique_ptr<AppWindow> window;
};

}  // namespace

TEST_F(UnderX11, TheWindowAppearsWithItsTitleWhenADisplayOpens) {
    const std::string title = "Vexil window test";
    window->setTitle(title, "");
    // The window is expected on the server, though hidden, before a display opens. A missing
    // window would give text without "IsUnMapped".
    EXPECT_TRUE(pumpUntil(*window, [&] { return contains(windowInfo(title), "IsUnMapped"); })) << windowInfo(title);

    Display display;
    window->openDisplay(display, DisplayState::Windowed, 400, 300);
    EXPECT_TRUE(pumpUntil(*window, [&] {
        // Fetched once per round, so state, width and height describe the same moment.
        std::string info = windowInfo(title);
        return contains(info, "IsViewable") && contains(info, "Width: 400") && contains(info, "Height: 300");
    })) << windowInfo(title);

    window->closeDisplay();
    EXPECT_TRUE(pumpUntil(*window, [&] { return contains(windowInfo(title), "IsUnMapped"); })) << windowInfo(title);
}

// A scaled window keeps the client size it has (the display is stretched onto it); a windowed
// display sizes the window to itself again.
TEST_F(UnderX11, AScaledWindowKeepsItsSizeAndMapsTheMouseOntoTheDisplay) {
    const std::string title = "Vexil scaled test";
    window->setTitle(title, "");
    std::vector<std::string> moves;
    setInputDriverFactory([&](AppWindow&) { return std::make_unique<MouseLog>(moves); });
    ASSERT_TRUE(window->openInput(0));
    // The line break ends the number: "Width: 320" alone would also match a width of 3200.
    auto hasSize = [&](int width, int height) {
        std::string info = windowInfo(title);
        return contains(info, "IsViewable") && contains(info, "Width: " + std::to_string(width) + "\n") &&
               contains(info, "Height: " + std::to_string(height) + "\n");
    };
    Display display;  // 320 x 200
    window->openDisplay(display, DisplayState::Windowed, 640, 400);
    ASSERT_TRUE(pumpUntil(*window, [&] { return hasSize(640, 400); })) << windowInfo(title);
    window->closeDisplay();
    window->openDisplay(display, DisplayState::WindowedScaled, 320, 200);
    ASSERT_TRUE(pumpUntil(*window, [&] { return hasSize(640, 400); })) << windowInfo(title);
    // 640 x 400 is exactly twice 320 x 200 both ways, so the picture fills the client area without
    // borders.
    EXPECT_EQ(window->picture(), (PictureRect{0, 0, 640, 400}));
    // In display units: at factor two, (100, 50) lies at window pixel (200, 100) and must be
    // logged as "100 50" again.
    window->moveMouse(100, 50);
    EXPECT_TRUE(pumpUntil(*window, [&] { return !moves.empty() && moves.back() == "100 50"; }))
        << (moves.empty() ? "no moves" : moves.back());
    window->closeDisplay();
    window->openDisplay(display, DisplayState::Windowed, 320, 200);
    EXPECT_TRUE(pumpUntil(*window, [&] { return hasSize(320, 200); })) << windowInfo(title);
}

TEST_F(UnderX11, RealKeysAndMouseMovesReachTheInputDevices) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    const std::string title = "Vexil input test";
    window->setTitle(title, "");
    // Only observes the driver: the factory's return value hands ownership over, so the pointer is
    // taken before that.
    DeviceInputDriver* input = nullptr;
    setInputDriverFactory([&](AppWindow& owner) {
        auto driver = std::make_unique<DeviceInputDriver>(owner);
        input = driver.get();
        return driver;
    });
    ASSERT_TRUE(window->openInput(0));
    Display display;
    window->openDisplay(display, DisplayState::Windowed, 320, 200);
    // X refuses the focus to a window that isn't viewable, so xdotool has to wait for this.
    ASSERT_TRUE(pumpUntil(*window, [&] { return contains(windowInfo(title), "IsViewable"); }));

    // Held down without a release, so the pump can't miss the moment the key is down.
    ASSERT_TRUE(xdotool(title, "keydown a"));
    EXPECT_TRUE(pumpUntil(*window, [&] { return input->keyboard().isDown(30); }));  // A in the key numbering
    // B goes down last: once it is seen, every earlier event has arrived.
    ASSERT_TRUE(xdotool(title, "keyup a key a key Left keydown b"));
    EXPECT_TRUE(pumpUntil(*window, [&] { return input->keyboard().isDown(48); }));
    EXPECT_FALSE(input->keyboard().isDown(30));
    // One press from the earlier keydown and one from "key a".
    EXPECT_EQ(input->keyboard().hit(30), 2);
    EXPECT_EQ(input->keyboard().hit(203), 1);  // cursor left, an extended key
    // The X server keeps a synthetic key pressed until it is released.
    ASSERT_TRUE(xdotool(title, "keyup b"));

    // %1 stands for the first window found, and the position is relative to it. Window and display
    // are both 320 x 200 here, so no scaling changes the numbers.
    ASSERT_TRUE(xdotool(title, "mousemove --window %1 100 50"));
    EXPECT_TRUE(
        pumpUntil(*window, [&] { return int(input->mouse().axis(0)) == 100 && int(input->mouse().axis(1)) == 50; }))
        << input->mouse().axis(0) << " " << input->mouse().axis(1);
    window->closeInput(input);
}

// Full screen scales onto the desktop, so the modes offered are the classic sizes the 1024 x 768
// screen holds and its own; with VEXIL_FULLSCREEN=switch they are the screen's own modes.
TEST_F(UnderX11, TheModesOfferedAreTheClassicSizesUpToTheDesktopsOwn) {
    // Enumerates afresh on each call, so a changed environment variable can take effect. Keeping
    // one depth lists each size once.
    auto resolutions = [] {
        std::vector<std::string> sizes;
        const std::vector<graphics::DriverInfo> drivers = graphics::enumerateDrivers(true);
        for (const graphics::DisplayMode& mode : drivers.front().modes) {
            std::string size = std::to_string(mode.width) + "x" + std::to_string(mode.height);
            if (mode.depth == 16) sizes.push_back(size);
        }
        return sizes;
    };
    EXPECT_EQ(resolutions(), (std::vector<std::string>{"640x480", "800x600", "1024x768"}));
    EXPECT_EQ(graphics::enumerateDrivers(true).front().modes.size(), 9u) << "each size at 16, 24 and 32 bits";
    setenv("VEXIL_FULLSCREEN", "switch", 1);
    const std::vector<std::string> screenModes = resolutions();
    // Removed before the checks, so later tests in this process don't inherit it.
    unsetenv("VEXIL_FULLSCREEN");
    // With an empty list the loop below would pass without checking anything.
    EXPECT_FALSE(screenModes.empty());
    for (const std::string& size : screenModes) EXPECT_NE(size, "640x480") << "Xvfb's screen offers its own size";
}
