// Input programs (tests/input/*.c) run in process under a debugger that records what they show
// and, at their request, feeds the window synthetic SDL events, opens displays or attaches
// virtual joysticks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "host/Debugger.h"
#include "host/Entry.h"
#include "platform/AppWindow.h"

using namespace vexil;

namespace {

using Shown = std::vector<std::pair<int, int>>;
using Actions = std::map<int, std::function<void(AppWindow&)>>;

// Receives the debug calls of the running program on the program's own thread. A line number below
// 1000 records the pair of line and value; one from 1000 up asks for an action, so 1003 runs
// action 3. The program goes on when the action returns, and by then what the action pushed is
// waiting in SDL's queue.
struct ProgramDebugger final : Debugger {
    Actions actions;
    Shown shown;
    std::vector<std::string> messages;
    void debugRun() override {}
    void debugStop() override {}
    void debugStmt(int32_t line, int32_t value) override {
        if (line < 1000) {
            shown.emplace_back(line, value);
            return;
        }
        auto action = actions.find(line - 1000);
        // ASSERT_NE returns from debugStmt alone, so a program that asks for an unlisted action
        // fails the test but keeps running. The check must stand before the call, since end()
        // can't be dereferenced.
        ASSERT_NE(action, actions.end()) << "action " << line - 1000;
        action->second(*AppWindow::current());
    }
    void debugEnter(int32_t, int32_t, int32_t) override {}
    void debugLeave() override {}
    void debugLog(std::string_view) override {}
    // The text is copied because a string_view need not outlive the call. The serious flag is
    // dropped: the tests here just check that no message came.
    void debugMsg(std::string_view text, bool) override { messages.emplace_back(text); }
    void debugSys(int32_t) override {}
};

// A display of fixed size with nothing behind it. Tests hand it to openDisplay by reference, so
// they declare it outside the actions as a local that lives until run has returned.
struct FixedDisplay final : DisplayDriver {
    int w, h;
    FixedDisplay(int w, int h) : w(w), h(h) {}
    int width() const override { return w; }
    int height() const override { return h; }
};

// The code block of a program is mapped once per process: each of these tests needs a process
// of its own, as ctest gives it.
bool programRanInThisProcess() {
    // exchange returns the old value while setting the flag, so the first call answers false and
    // later ones true. Asking therefore also claims the process for the caller.
    static bool ran = false;
    return std::exchange(ran, true);
}

// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in
// the test body, ahead of other work. As a function it would leave the test running.
#define SKIP_UNLESS_FIRST_PROGRAM() \
    if (programRanInThisProcess()) GTEST_SKIP() << "a program already ran in this process; run this test alone"

// Runs a compiled input program to its end and hands back the debugger with what it recorded.
// Actions may capture locals of the test by reference, because they are called inside runModule
// and the test's frame is still there.
ProgramDebugger run(const std::string& name, Actions actions) {
    std::ifstream in(VEXIL_BINARY_DIR "/tests/input/" + name + ".vxm", std::ios::binary);
    // istreambuf_iterator takes the raw bytes; the formatted istream_iterator would skip those
    // that look like white space. A file that can't be opened gives an empty vector.
    std::vector<uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has one to return.
    EXPECT_FALSE(module.empty()) << name;
    ProgramDebugger debugger;
    debugger.actions = std::move(actions);
    runModule(std::span<const uint8_t>(module), "", &debugger);
    return debugger;
}

// SDL copies the event into its queue, so a local is enough. A result of 1 means queued, 0 means a
// filter dropped it and a negative one is an error. The assertion leaves this helper but not the
// action that called it.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Fills in the scancode and the repeat flag and leaves the rest zero, the key symbol included.
// What the program reads must come from the scancode, the held modifiers or a text event.
void key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    push(event);
}

// One full keystroke in SDL's order: key down, the text it produced, key up. Without text just the
// two key events are sent, as for arrows and function keys.
void press(SDL_Scancode scancode, const char* text = nullptr) {
    key(SDL_KEYDOWN, scancode);
    if (text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; SDL_strlcpy cuts a longer string to fit and
        // still ends it with a zero.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        push(event);
    }
    key(SDL_KEYUP, scancode);
}

// Sets the absolute position and the relative movement independently. The windowed test gives
// positions and leaves the movement at zero; the full-screen test moves by xrel and yrel with the
// position at zero.
void motion(int x, int y, int xrel = 0, int yrel = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    push(event);
}

// Takes SDL's button numbers: left 1, middle 2, right 3. The position in the event stays zero, so
// where the mouse is has to come from motion events.
void button(Uint32 type, Uint8 which) {
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    push(event);
}

void wheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    push(event);
}

// Joysticks are polled at most every 3 ms: let the next query see what the test changed.
void afterPollInterval() { std::this_thread::sleep_for(std::chrono::milliseconds(4)); }

}  // namespace

// Key state carries over from one action to the next: a key left down in one is released in a
// later one. The numbers below are the line and value pairs that the program shows between its
// requests.
TEST(InputProgram, KeyboardHitsQueueAndCharacters) {
    SKIP_UNLESS_FIRST_PROGRAM();
    std::thread ender;
    ProgramDebugger result = run("keys", {{1,
                                           [](AppWindow&) {
                                               press(SDL_SCANCODE_A);
                                               key(SDL_KEYDOWN, SDL_SCANCODE_A);
                                               key(SDL_KEYDOWN, SDL_SCANCODE_A, 1);
                                               key(SDL_KEYUP, SDL_SCANCODE_A);
                                               press(SDL_SCANCODE_A);
                                           }},
                                          {2,
                                           [](AppWindow&) {
                                               // A stays down when this action returns, and action
                                               // 3 sends its release. The program thus runs once
                                               // with the key held and once with it up.
                                               key(SDL_KEYDOWN, SDL_SCANCODE_A);
                                               key(SDL_KEYDOWN, SDL_SCANCODE_A, 1);
                                               key(SDL_KEYDOWN, SDL_SCANCODE_A, 1);
                                           }},
                                          {3, [](AppWindow&) { key(SDL_KEYUP, SDL_SCANCODE_A); }},
                                          {4,
                                           [](AppWindow&) {
                                               press(SDL_SCANCODE_LEFT);
                                               key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
                                               press(SDL_SCANCODE_A);
                                               press(SDL_SCANCODE_F1);
                                           }},
                                          {5,
                                           [](AppWindow&) {
                                               key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
                                               press(SDL_SCANCODE_A, "a");
                                               press(SDL_SCANCODE_A, "\xC3\xA9");
                                               key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
                                               press(SDL_SCANCODE_A);
                                               press(SDL_SCANCODE_RETURN);
                                           }},
                                          {6,
                                           [](AppWindow&) {
                                               key(SDL_KEYUP, SDL_SCANCODE_LCTRL);
                                               for (int i = 0; i < 32; ++i) press(SDL_SCANCODE_Q);
                                               press(SDL_SCANCODE_W);
                                           }},
                                          {7,
                                           [](AppWindow&) {
                                               press(SDL_SCANCODE_F1);
                                               press(SDL_SCANCODE_B);
                                           }},
                                          {8, [&](AppWindow&) {
                                               // The program can't reach its wait until this action
                                               // returns, so the request has to come from another
                                               // thread. The delay gives the program time to be
                                               // blocked before End arrives.
                                               ender = std::thread([] {
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                                   AppWindow::postRequest(AppRequest::End);
                                               });
                                           }}});
    // join needs a started thread, which action 8 supplied. It must run before ender is destroyed,
    // as destroying a joinable thread ends the process.
    ender.join();
    EXPECT_EQ(result.shown,
              (Shown{{1, 0},  {2, 3},   {3, 0},  {4, 0},   {5, 1},   {6, 1},    {7, 0},  {8, 0},  {10, 31},
                     {11, 0}, {12, 65}, {13, 0}, {14, 0},  {20, 97}, {21, 233}, {22, 0}, {23, 1}, {24, 13},
                     {25, 0}, {26, 0},  {30, 1}, {31, 32}, {32, 0},  {40, 98},  {41, 0}, {49, 0}}))
        << "WaitKey ends the program quietly on an end request";
    // An ordinary end sends the debugger a message, so an empty list shows that the program left
    // by way of the end request.
    EXPECT_TRUE(result.messages.empty());
}

TEST(InputProgram, InputEditsTheLineWithTheKeys) {
    SKIP_UNLESS_FIRST_PROGRAM();
    std::thread ender;
    // Builds an action that types a list of keys. The inner lambda copies the list, because it
    // runs long after typed has returned; the texts are string literals and can be kept as
    // pointers.
    auto typed = [](std::vector<std::pair<SDL_Scancode, const char*>> keys) {
        return [keys](AppWindow&) {
            for (auto [scancode, text] : keys) press(scancode, text);
        };
    };
    // By the usual meaning of the keys: abc, two steps left and Backspace leave bc; End and d make
    // bcd; Home and Delete make cd; Right and x give cxd. The edits thus cover the start, the
    // middle and the end of the line.
    ProgramDebugger result = run("console", {{1, typed({{SDL_SCANCODE_A, "a"},
                                                        {SDL_SCANCODE_B, "b"},
                                                        {SDL_SCANCODE_C, "c"},
                                                        {SDL_SCANCODE_LEFT, nullptr},
                                                        {SDL_SCANCODE_LEFT, nullptr},
                                                        {SDL_SCANCODE_BACKSPACE, nullptr},
                                                        {SDL_SCANCODE_END, nullptr},
                                                        {SDL_SCANCODE_D, "d"},
                                                        {SDL_SCANCODE_HOME, nullptr},
                                                        {SDL_SCANCODE_DELETE, nullptr},
                                                        {SDL_SCANCODE_RIGHT, nullptr},
                                                        {SDL_SCANCODE_X, "x"},
                                                        {SDL_SCANCODE_RETURN, nullptr}})},
                                             {2, typed({{SDL_SCANCODE_Z, "z"},
                                                        {SDL_SCANCODE_Z, "z"},
                                                        {SDL_SCANCODE_ESCAPE, nullptr},
                                                        {SDL_SCANCODE_O, "o"},
                                                        {SDL_SCANCODE_K, "k"},
                                                        {SDL_SCANCODE_RETURN, nullptr}})},
                                             {3, typed({{SDL_SCANCODE_UP, nullptr},
                                                        {SDL_SCANCODE_PAGEDOWN, nullptr},
                                                        {SDL_SCANCODE_INSERT, nullptr},
                                                        {SDL_SCANCODE_Q, "q"},
                                                        {SDL_SCANCODE_RETURN, nullptr}})},
                                             {4, typed({{SDL_SCANCODE_RETURN, nullptr}})},
                                             {5, [&](AppWindow&) {
                                                  // As in the keyboard test, End is posted from a
                                                  // second thread once the program has had time to
                                                  // block in its last Input.
                                                  ender = std::thread([] {
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                                      AppWindow::postRequest(AppRequest::End);
                                                  });
                                              }}});
    ender.join();
    EXPECT_EQ(result.shown, (Shown{{1, 1}, {2, 1}, {3, 1}, {4, -1}, {10, 1}, {11, 1}, {12, 1}}))
        << "Input ends the program quietly on an end request";
    EXPECT_TRUE(result.messages.empty());
}

// Calls runModule itself instead of run, because the program needs a command line with the font
// path. It has no actions, so a program line from 1000 up would fail the test.
TEST(InputProgram, LoadFontReadsAFontFileRelativeToTheCurrentFolder) {
    SKIP_UNLESS_FIRST_PROGRAM();
    namespace fs = std::filesystem;
    fs::path face;
    // The loop doesn't stop at the first hit, so Liberation Mono is taken when both fonts are
    // installed.
    for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"})
        if (fs::exists(candidate)) face = candidate;
    if (face.empty()) GTEST_SKIP() << "no DejaVu Sans Mono or Liberation Mono file installed";
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const fs::path work = fs::temp_directory_path() / ("vexil-font-file-" + std::to_string(getpid()));
    fs::create_directories(work / "fonts");
    fs::copy_file(face, work / "fonts" / "Face.ttf");
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process. The module is opened after this change, so
    // VEXIL_BINARY_DIR has to be an absolute path.
    fs::current_path(work);
    std::ifstream in(VEXIL_BINARY_DIR "/tests/input/font_file.vxm", std::ios::binary);
    std::vector<uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ProgramDebugger debugger;
    // The first word of a command line is the program.
    runModule(std::span<const uint8_t>(module), "font_file fonts\\Face.ttf", &debugger);
    // Go back before deleting, so that the process isn't left standing in a removed folder.
    fs::current_path(previous);
    fs::remove_all(work);
    EXPECT_EQ(debugger.shown, (Shown{{1, 1}, {2, 20}, {3, 1}}));
}

TEST(InputProgram, MousePositionsSpeedsWheelAndButtons) {
    SKIP_UNLESS_FIRST_PROGRAM();
    FixedDisplay windowed(640, 480), scaled(320, 240);
    // Actions are looked up by number when the program asks, so their order in this list has no
    // effect. Number 9 stands first because it moves the mouse before the test has opened a
    // display.
    ProgramDebugger result = run("mouse", {{9, [](AppWindow&) { motion(5, 5); }},
                                           {1,
                                            [&](AppWindow& window) {
                                                window.openDisplay(windowed, DisplayState::Windowed, 640, 480);
                                                motion(100, 50);
                                            }},
                                           {2, [](AppWindow&) { wheel(1); }},
                                           {3,
                                            [](AppWindow&) {
                                                button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                                                // Right goes down and up before the program runs
                                                // again, so the click can be noticed just from the
                                                // events, not by sampling the button. Left is still
                                                // held when the action ends.
                                                button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
                                                button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
                                            }},
                                           {4,
                                            [&](AppWindow& window) {
                                                window.openDisplay(scaled, DisplayState::WindowedScaled, 640, 480);
                                                motion(101, 51);
                                            }},
                                           {5, [](AppWindow&) { motion(-20, 900); }},
                                           {6,
                                            [](AppWindow&) {
                                                button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
                                                button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
                                            }},
                                           {7, [](AppWindow&) {
                                                // Both requests are queued before the program
                                                // handles either. The stop finds its resume already
                                                // waiting, so no second thread is needed to wake the
                                                // program.
                                                AppWindow::postRequest(AppRequest::Stop);
                                                AppWindow::postRequest(AppRequest::Resume);
                                            }}});
    EXPECT_EQ(result.shown, (Shown{{1, 5},   {2, 100},  {3, 50}, {4, 100}, {5, 0},  {6, 50}, {7, 0},   {8, 0},
                                   {9, 300}, {10, 0},   {20, 1}, {21, 1},  {22, 0}, {30, 1}, {31, 0},  {32, 1},
                                   {33, 1},  {34, 2},   {35, 0}, {36, 1},  {37, 0}, {38, 1}, {40, 50}, {41, 25},
                                   {42, 0},  {43, 239}, {50, 3}, {51, 3},  {60, 0}, {61, 0}, {62, 0},  {63, 1}}));
}

// In full screen the mouse position is the sum of relative movements, clamped to the display.
// Across is 30, then 30 + 10 = 40, then 40 - 100 held at 0; down is 20, then 20 + 1000 held at
// 479.
TEST(InputProgram, DirectInputInFullScreenReadsTheDevices) {
    SKIP_UNLESS_FIRST_PROGRAM();
    FixedDisplay display(640, 480);
    ProgramDebugger result =
        run("direct", {{1, [&](AppWindow& window) { window.openDisplay(display, DisplayState::FullScreen, 640, 480); }},
                       {2,
                        [](AppWindow&) {
                            key(SDL_KEYDOWN, SDL_SCANCODE_A);
                            motion(0, 0, 30, 20);
                            button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                            wheel(-1);
                        }},
                       {3,
                        [](AppWindow&) {
                            // A was still down from action 2. The release has to come first to
                            // make the next key-down a fresh press, and A stays held afterwards.
                            key(SDL_KEYUP, SDL_SCANCODE_A);
                            key(SDL_KEYDOWN, SDL_SCANCODE_A);
                            motion(0, 0, 10, 0);
                        }},
                       {4, [](AppWindow&) { motion(0, 0, -100, 1000); }}});
    EXPECT_EQ(
        result.shown,
        (Shown{
            {1, 1}, {2, 1}, {3, 30}, {4, 20}, {5, 1}, {6, -1}, {7, 2}, {8, 40}, {9, 0}, {10, 479}, {11, 97}, {12, 0}}));
}

TEST(InputProgram, JoysticksByPortWithMissingPortsReadingZero) {
    SKIP_UNLESS_FIRST_PROGRAM();
    // The subsystem must be up before virtual devices can be attached. SDL counts its users, so
    // the SDL_QuitSubSystem below gives back just this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    int stick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0);
    // The returned values are device indices. The program is expected to find the pad first and
    // the stick second, so the test stops here if another joystick has taken either place.
    ASSERT_EQ(pad, 0) << SDL_GetError();
    ASSERT_EQ(stick, 1) << SDL_GetError();
    // Virtual axes and buttons are set through an open device, so the test keeps its own handles
    // for as long as the program runs.
    SDL_Joystick* padDevice = SDL_JoystickOpen(pad);
    SDL_Joystick* stickDevice = SDL_JoystickOpen(stick);
    ASSERT_TRUE(padDevice && stickDevice) << SDL_GetError();

    ProgramDebugger result =
        run("joysticks", {{1,
                           [&](AppWindow&) {
                               // SDL's axes run from -32768 to 32767, while the program's full
                               // deflection is 1000 either way.
                               SDL_JoystickSetVirtualAxis(stickDevice, 0, 32767);
                               afterPollInterval();
                           }},
                          {2,
                           [&](AppWindow&) {
                               SDL_JoystickSetVirtualButton(stickDevice, 0, SDL_PRESSED);
                               SDL_JoystickSetVirtualButton(padDevice, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
                               SDL_JoystickSetVirtualAxis(padDevice, SDL_CONTROLLER_AXIS_LEFTX, -32768);
                               afterPollInterval();
                           }},
                          {3, [&](AppWindow&) {
                               SDL_JoystickSetVirtualButton(stickDevice, 2, SDL_PRESSED);
                               afterPollInterval();
                           }}});
    SDL_JoystickClose(stickDevice);
    SDL_JoystickClose(padDevice);
    // The higher index goes first: detaching the pad at 0 would move the stick down to 0 and leave
    // its saved index pointing at nothing.
    SDL_JoystickDetachVirtual(stick);
    SDL_JoystickDetachVirtual(pad);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    EXPECT_EQ(result.shown, (Shown{{1, 1},   {2, 2},     {3, 0},      {4, 0},   {5, 0},  {6, 0},  {7, 0},  {10, -1000},
                                   {11, -1}, {12, 1000}, {13, 1},     {14, 0},  {15, 0}, {20, 1}, {21, 1}, {22, 1},
                                   {23, 0},  {24, 1},    {25, -1000}, {26, -1}, {27, 0}, {28, 1}, {30, 3}}));
}
