// The application window headless: window events, requests from other threads, delays,
// timers, input feeding and system properties.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/Debugger.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"

using namespace vexil;
using namespace std::chrono_literals;

namespace {

// Drives a real AppWindow through SDL's own event queue: the tests push made-up SDL events or post
// requests from a second thread, pump with idle() or delay(), then compare what came out. EventLog
// records the debugger's calls and RecordingInput the input driver's, both as short strings whose
// order is part of the check. The Window fixture makes a new window for each test and owns both
// lists, so they outlive the window that causes the entries. Pushed events wait in the queue until
// the next pump, so expectations about them have to follow it.
struct EventLog final : Debugger {
    std::vector<std::string> events;
    void debugRun() override { events.push_back("run"); }
    void debugStop() override { events.push_back("stop"); }
    void debugStmt(int32_t, int32_t) override {}
    void debugEnter(int32_t, int32_t, int32_t) override {}
    void debugLeave() override {}
    void debugLog(std::string_view text) override { events.push_back("log " + std::string(text)); }
    void debugMsg(std::string_view text, bool) override { events.push_back("msg " + std::string(text)); }
    void debugSys(int32_t) override {}
};

// Writes into a list it does not own, so a test can read the entries without holding the driver,
// which belongs to the window.
struct RecordingInput final : InputDriver {
    std::vector<std::string>& log;
    // The answer acquire() gives. The attempt is logged either way, so a test can count refused
    // attempts too.
    bool acquires = false;
    explicit RecordingInput(std::vector<std::string>& log) : log(log) {}
    bool acquire() override {
        log.push_back("acquire");
        return acquires;
    }
    void release() override { log.push_back("release"); }
    void resetAll() override { log.push_back("reset"); }
    void keyDown(int code) override { log.push_back("down " + std::to_string(code)); }
    void keyUp(int code) override { log.push_back("up " + std::to_string(code)); }
    void mouseDown(int button) override { log.push_back("mouse down " + std::to_string(button)); }
    void mouseUp(int button) override { log.push_back("mouse up " + std::to_string(button)); }
    void setMousePosition(int x, int y) override {
        log.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void addMouseWheel(int delta) override { log.push_back("wheel " + std::to_string(delta)); }
};

// Reports a fixed size and nothing else. The window's size is a separate argument of openDisplay,
// so a test can make the two differ and check the scaling between them.
struct FixedDisplay final : DisplayDriver {
    int w, h;
    FixedDisplay(int w, int h) : w(w), h(h) {}
    int width() const override { return w; }
    int height() const override { return h; }
};

class Window : public testing::Test {
protected:
    void SetUp() override {
        window = AppWindow::create("", &debugger);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use `window`
        // without checking it first.
        ASSERT_TRUE(window);
    }
    // The window goes first, while the debugger and the list it reports to still exist. The
    // factory and the environment variable belong to the whole process: left in place, they would
    // reach the next test, and the factory would hold a pointer to a destroyed fixture.
    void TearDown() override {
        window.reset();
        setInputDriverFactory(nullptr);
        unsetenv("VEXIL_MESSAGE_BOX_ANSWER");
    }

    // Installs the factory before opening, since the window gets its driver from it; the cast
    // holds because this factory makes no other type. The window keeps ownership, so the reference
    // is good only while the driver stays open.
    RecordingInput& openInput() {
        setInputDriverFactory([this](AppWindow&) { return std::make_unique<RecordingInput>(input); });
        auto* driver = static_cast<RecordingInput*>(window->openInput(0));
        EXPECT_TRUE(driver);
        EXPECT_FALSE(window->openInput(0)) << "a second driver while one is open";
        // Drops whatever opening logged, so each test's expected list starts from its own events.
        input.clear();
        return *driver;
    }

    // SDL_PushEvent copies the event, so callers may reuse or change theirs afterwards. It returns
    // 1 only when the event was queued: 0 means a filter dropped it, a negative value an error.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        // Looked up at each push because a test may replace the window, and the new one has its
        // own id.
        event.window.windowID = window->sdlWindow() ? SDL_GetWindowID(window->sdlWindow()) : 0;
        push(event);
    }

    // Fills in only the scancode, modifiers and repeat flag. The key symbol stays 0, so these
    // tests hold only for code that goes by scancode.
    void pushKey(Uint32 type, SDL_Scancode key, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = key;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        push(event);
    }

    EventLog debugger;
    std::vector<std::string> input;
    std::unique_ptr<AppWindow> window;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Window, IsCreatedHiddenWithACaptionOfOneSpace) {
    ASSERT_TRUE(window->sdlWindow()) << "the offscreen or dummy driver serves without a display";
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->sdlWindow())), " ");
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_HIDDEN);
    window->setTitle("Game", "");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->sdlWindow())), "Game");
}

TEST_F(Window, ClosingWithoutAPromptEndsAtTheNextPump) {
    window->setTitle("Game", "");
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // No event is queued before the second call, so its false can only come from the window
    // remembering that it ended.
    EXPECT_FALSE(window->idle());
    EXPECT_FALSE(window->idle()) << "the end is for good";
}

TEST_F(Window, ClosingWithAPromptProceedsOnlyOnOk) {
    // The flag is what idle() should return: true keeps the program running. An empty answer
    // counts as a refusal, like "cancel".
    const std::pair<const char*, bool> answers[] = {{"cancel", true}, {"", true}, {"ok", false}};
    for (auto [answer, keepsRunning] : answers) {
        // Reset before creating: a plain assignment would build the new window while the old one
        // still exists.
        window.reset();
        window = AppWindow::create("", &debugger);
        ASSERT_TRUE(window);
        setenv("VEXIL_MESSAGE_BOX_ANSWER", answer, 1);
        window->setTitle("Game", "Really quit?");
        pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        EXPECT_EQ(window->idle(), keepsRunning) << "answer " << answer;
    }
}

TEST_F(Window, StopAndResumeRequestsFromAnotherThread) {
    std::thread host([] {
        AppWindow::postRequest(AppRequest::Stop);
        std::this_thread::sleep_for(50ms);
        AppWindow::postRequest(AppRequest::Resume);
    });
    while (debugger.events.empty()) ASSERT_TRUE(window->idle());
    // The resume may already have been handled in the pump that saw the stop; then both events are
    // logged and the window is no longer suspended.
    EXPECT_TRUE(window->suspended() || debugger.events.size() == 2);
    EXPECT_TRUE(window->idle()) << "blocks while suspended, returns once resumed";
    host.join();
    EXPECT_FALSE(window->suspended());
    EXPECT_EQ(debugger.events, (Events{"stop", "run"}));
}

TEST_F(Window, AnEndRequestFromAnotherThreadEndsADelayLoop) {
    std::thread host([] {
        std::this_thread::sleep_for(100ms);
        AppWindow::postRequest(AppRequest::End);
    });
    // The limit turns a lost end request into a failure instead of an endless loop.
    int delays = 0;
    while (window->delay(10)) ASSERT_LT(++delays, 100000);
    host.join();
    EXPECT_EQ(window->debugger(), nullptr) << "the end request drops the debugger";
}

TEST_F(Window, DelayPumpsAtLeastEveryHundredMilliseconds) {
    uint64_t before = window->pumpCount();
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(window->delay(250));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    // 250 ms in steps of at most 100 ms is 100 + 100 + 50, so at least three pumps. Zero and
    // negative delays below still pump exactly once.
    EXPECT_GE(window->pumpCount() - before, 3u);
    for (int milliseconds : {0, -5}) {
        before = window->pumpCount();
        EXPECT_TRUE(window->delay(milliseconds));
        EXPECT_EQ(window->pumpCount() - before, 1u);
    }
}

TEST_F(Window, ATimerCountsTheTicksNobodyWaitedFor) {
    uint32_t handle = window->createTimer(60);
    ASSERT_NE(handle, 0u);
    std::this_thread::sleep_for(100ms);
    // Nobody waited during the sleep, so this first wait returns the ticks that piled up in those
    // 100 ms.
    uint32_t ticks = window->timer(handle)->wait();
    EXPECT_GE(ticks, 4u);   // 6 at 16 ms a tick; a loaded machine may deliver a late tick
    EXPECT_LE(ticks, 12u);  // or run slow, but never double-counts
    EXPECT_GE(window->timer(handle)->wait(), 1u);
    uint32_t second = window->createTimer(1000);
    EXPECT_GT(second, handle);
    window->freeTimer(handle);
    EXPECT_EQ(window->timer(handle), nullptr);
    window->freeTimer(handle);  // ignored
    // `second` is still in use, so handing out the freed handle again would give a number below it
    // and fail here.
    EXPECT_GT(window->createTimer(1), second) << "handles are not reused";
}

// The limits themselves are valid: the test above creates timers at 1 and 1000. ADD_FAILURE does
// not stop the loop, so each frequency is tried even after one fails.
TEST_F(Window, TimerFrequenciesOutsideOneToAThousandAreRuntimeErrors) {
    for (int hertz : {0, -60, 1001}) {
        try {
            window->createTimer(hertz);
            ADD_FAILURE() << hertz;
        } catch (const vxEx& error) {
            EXPECT_EQ(error.message, "Timer frequency " + std::to_string(hertz) + " is out of range (1 to 1000)");
        }
    }
}

TEST_F(Window, KeysFeedTheKeyboardWithoutAutoRepeat) {
    openInput();
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1);
    pushKey(SDL_KEYUP, SDL_SCANCODE_A);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F16);  // no code: not fed
    ASSERT_TRUE(window->idle());
    // The driver gets the window's key codes, not SDL's scancodes: SDL_SCANCODE_A is 4 but arrives
    // as 30. The two repeats leave no entry between "down 30" and "up 30".
    EXPECT_EQ(input, (Events{"down 30", "up 30", "down 200", "down 157", "down 1"}));
}

TEST_F(Window, AltTabSuspendsOnlyInFullScreenAndNeverReachesTheKeyboard) {
    openInput();
    pushKey(SDL_KEYUP, SDL_SCANCODE_TAB, KMOD_LALT);
    pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE, KMOD_LALT);
    pushKey(SDL_KEYUP, SDL_SCANCODE_TAB);
    ASSERT_TRUE(window->idle());
    EXPECT_FALSE(window->suspended());
    // Only the plain Tab arrives, as 15. The releases with Alt held are swallowed even though
    // there is no full-screen display to leave.
    EXPECT_EQ(input, (Events{"up 15"}));

    FixedDisplay display(640, 480);
    window->openDisplay(display, DisplayState::FullScreen, 640, 480);
    input.clear();
    pushKey(SDL_KEYUP, SDL_SCANCODE_TAB, KMOD_RALT);
    // idle() blocks while suspended, so the resume has to come from another thread.
    std::thread resumer([] {
        std::this_thread::sleep_for(50ms);
        AppWindow::postRequest(AppRequest::Resume);
    });
    ASSERT_TRUE(window->idle());
    resumer.join();
    EXPECT_EQ(debugger.events, (Events{"stop", "run"}));
    // Suspending and resuming account for the two resets; the Tab release itself is not logged.
    EXPECT_EQ(input, (Events{"reset", "reset"}));
}

TEST_F(Window, FocusChangesSuspendAndResumeInFullScreenAndResetInputOtherwise) {
    openInput();
    FixedDisplay display(320, 200);
    window->openDisplay(display, DisplayState::Windowed, 320, 200);
    input.clear();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(window->idle());
    EXPECT_EQ(input, (Events{"reset", "reset"}));
    EXPECT_TRUE(debugger.events.empty());

    window->openDisplay(display, DisplayState::FullScreen, 320, 200);
    // Both events are queued before the pump, so the regained focus lifts the suspension within
    // the same idle() call and no helper thread is needed.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(window->idle());
    EXPECT_FALSE(window->suspended());
    EXPECT_EQ(debugger.events, (Events{"stop", "run"}));
}

TEST_F(Window, ExclusiveInputInFullScreenIsAcquiredAndFallsBackToEvents) {
    RecordingInput& driver = openInput();
    FixedDisplay display(320, 200);
    window->openDisplay(display, DisplayState::FullScreen, 320, 200);
    driver.acquires = true;
    window->enableDirectInput(true);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    ASSERT_TRUE(window->idle());
    EXPECT_TRUE(window->directInputEnabled());
    // The window is not told of the change; it finds out when its next attempt to acquire is
    // refused.
    driver.acquires = false;
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_C);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    ASSERT_TRUE(window->idle());
    EXPECT_FALSE(window->directInputEnabled());
    // 32 is the D key. B is not fed as an event while the input is acquired, and C is not fed
    // either: events reach the driver again only from D on.
    EXPECT_EQ(input, (Events{"reset", "acquire", "acquire", "acquire", "down 32"}));
}

TEST_F(Window, MouseMovesAreScaledAndClampedButtonsAndWheelFeedTheMouse) {
    openInput();
    FixedDisplay display(320, 200);
    // A scaled window keeps the client size it has: 640 x 400 from the display before.
    window->openDisplay(display, DisplayState::Windowed, 640, 400);
    window->closeDisplay();
    window->openDisplay(display, DisplayState::WindowedScaled, 320, 200);
    input.clear();
    auto motion = [&](int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    };
    // The client area is 640 x 400 and the display 320 x 200, so positions are halved, rounded
    // down and kept inside the display: 101, 51 gives 50, 25; 900 gives 450, held to 199; 700
    // gives 350, held to 319; negative values give 0.
    motion(101, 51);
    motion(-20, 900);
    motion(700, -1);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    push(button);
    button.type = SDL_MOUSEBUTTONUP;
    push(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // One wheel step counts 120, so -2 gives -240. A flipped wheel has its sign reversed, so the 1
    // below gives -120.
    wheel.wheel.y = -2;
    push(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(wheel);
    ASSERT_TRUE(window->idle());
    EXPECT_EQ(input, (Events{"move 50 25", "move 0 199", "move 319 0", "mouse down 2", "mouse up 2", "wheel -240",
                             "wheel -120"}));
}

TEST_F(Window, NoInputReachesADriverWhileSuspendedOrWithoutADisplayForMoves) {
    openInput();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    push(event);
    ASSERT_TRUE(window->idle());
    EXPECT_TRUE(input.empty()) << "mouse moves need a display";
    window->requestStop();
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    // Nothing here resumes the window, so the end request is what lets idle() return from the
    // suspension. The queued key never shows up in the log.
    AppWindow::postRequest(AppRequest::End);
    EXPECT_FALSE(window->idle());
    EXPECT_EQ(input, (Events{"reset"}));
}

TEST_F(Window, ADisplayShowsTheWindowAndClosingItHidesItAgain) {
    FixedDisplay display(400, 300);
    window->openDisplay(display, DisplayState::Windowed, 400, 300);
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdlWindow(), &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_FALSE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_HIDDEN);
    window->closeDisplay();
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(window->displayState(), DisplayState::None);
}

TEST_F(Window, SystemPropertiesIgnoreLetterCase) {
    runtime::setProgramFile("/games/space shooter/game.vxm");
    for (const char* name : {"appdir", "AppDir", "APPDIR"})
        EXPECT_EQ(window->systemProperty(name), "/games/space shooter/") << name;
    // Without a program file the folder depends on where the test runs, so only its form is
    // checked: not empty, with a closing slash.
    runtime::setProgramFile("");
    std::string ownFolder = window->systemProperty("appdir");
    EXPECT_TRUE(!ownFolder.empty() && ownFolder.back() == '/') << ownFolder;

    // Set without a closing slash, which the property adds. The variable is read at each call:
    // once it is unset, the answer changes to /tmp/.
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(window->systemProperty("TempDir"), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(window->systemProperty("tempdir"), "/tmp/");
    EXPECT_EQ(window->systemProperty("CPU"), "Intel");
    // Names without a value and unknown names alike give an empty text, not an error.
    for (const char* empty : {"os", "windowsdir", "systemdir", "nonsense", ""})
        EXPECT_EQ(window->systemProperty(empty), "") << empty;
}

TEST_F(Window, AHiddenPointerIsHiddenInWindowedDisplaysAndNeverShownInFullScreen) {
    // SDL_QUERY reads the cursor state without changing it.
    auto cursorShown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
    FixedDisplay display(320, 200);
    window->openDisplay(display, DisplayState::Windowed, 320, 200);
    EXPECT_TRUE(cursorShown());
    window->setPointerVisible(false);
    EXPECT_FALSE(cursorShown());
    // Visible again before full screen, so the hidden cursor there is due to the display state and
    // not to this setting; closing the display brings it back.
    window->setPointerVisible(true);
    EXPECT_TRUE(cursorShown());
    window->openDisplay(display, DisplayState::FullScreen, 320, 200);
    EXPECT_FALSE(cursorShown());
    window->closeDisplay();
    EXPECT_TRUE(cursorShown());
}

TEST_F(Window, LaunchingNothingStartsNothing) {
    // A command of nothing but spaces counts as empty, and launch reports false for both.
    for (const char* command : {"", "   "}) EXPECT_FALSE(window->launch(command)) << '"' << command << '"';
}
