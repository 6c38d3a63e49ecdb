// The platform object while a program runs: the application window and its message pump,
// suspend and resume, the debugger it reports to, the three requests other threads may post,
// timers, system services and the drivers it owns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/ErrorSink.h"
#include "host/HandleTable.h"
#include "platform/Drivers.h"
#include "platform/Picture.h"
#include "platform/Timer.h"

union SDL_Event;
struct SDL_Window;

namespace vexil {

class Debugger;
class DllCache;
class FileSystem;

// Refresh is the window's own: the 100 ms tick of windowed displays.
enum class AppRequest : int32_t { Stop = 1025, Resume = 1026, End = 1027, Refresh = 1028 };

enum class DisplayState { None = 0, WindowedScaled = 1, Windowed = 2, FullScreen = 3 };

// Runs the current window's message pump (nothing without a window) and ends the program
// quietly once it must end: what every command that pumps does.
void pumpOrEnd();

// The error sink of runtime errors while it exists.
class AppWindow : public ErrorSink {
public:
    // The application window, or nothing when one already exists.
    static std::unique_ptr<AppWindow> create(std::string commandLine, Debugger* debugger);
    // The current window while a program runs, else null.
    static AppWindow* current();
    // Posts a request to the running program's window; nothing when no program runs. Any thread.
    static void postRequest(AppRequest request);

    ~AppWindow() override;
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Runs the message pump; false once the program must end.
    bool idle();
    // Waits while pumping at least every 100 ms (and at least once); false once the program must end.
    bool delay(int milliseconds);
    // How often the pump has run.
    uint64_t pumpCount() const { return pumpCount_; }

    void requestSuspend();
    void requestResume();
    void requestStop();
    bool suspended() const { return suspended_; }
    DisplayState displayState() const { return displayState_; }

    // Error and information reports: end the program through the debugger.
    void debugError(std::string_view text);
    void reportError(std::string_view text) override { debugError(text); }
    void debugInfo(std::string_view text);
    void debugStmt(int32_t position, int32_t file);
    void debugEnter(int32_t frame, int32_t function, int32_t file);
    void debugLeave();
    void debugLog(std::string_view text);

    const std::string& commandLine() const { return commandLine_; }
    Debugger* debugger() const { return debugger_; }

    // The window: caption and close prompt, pointer, cursor position.
    void setTitle(std::string title, std::string closePrompt);
    const std::string& title() const { return title_; }
    const std::string& closePrompt() const { return closePrompt_; }
    void setPointerVisible(bool visible);
    bool pointerVisible() const { return pointerVisible_; }
    void moveMouse(int x, int y);
    SDL_Window* sdlWindow() const { return window_; }
    // The window's OpenGL context (an SDL_GLContext), or null where none could be made.
    void* glContext() const { return glContext_; }

    // Starts a program or opens a document; false when nothing could be started.
    bool launch(std::string_view command);
    std::string systemProperty(std::string_view name) const;

    // Periodic timers by handle; hertz outside 1..1000 is a runtime error.
    uint32_t createTimer(int hertz);
    Timer* timer(uint32_t handle);
    void freeTimer(uint32_t handle);

    // Display operations of the graphics driver: opening a display gives the window its size
    // and shows it (full screen in that state); closing hides it again.
    void openDisplay(DisplayDriver& display, DisplayState state, int clientWidth, int clientHeight);
    void closeDisplay();
    DisplayDriver* display() const { return display_; }

    // Drivers: nothing when one is open already or it can't be made.
    InputDriver* openInput(int flags);
    void closeInput(InputDriver* driver);
    InputDriver* input() const { return input_.get(); }
    AudioOutput* openAudio(int flags);
    void closeAudio(AudioOutput* driver);
    void enableDirectInput(bool enable);
    // While set, keyboard, text and mouse events go to `input` (a modal dialog of the runtime)
    // in place of the input devices, which are cleared when it is set and when it is removed.
    using ModalInput = std::function<void(const SDL_Event&)>;
    void setModalInput(ModalInput input);
    // A window point in the display's pixels, clamped to the display (the client area scaled to
    // the display when the display is stretched over it, the fitted picture in full screen).
    void toDisplay(int& x, int& y) const;
    // Where the display's picture lies in the window, in window coordinates.
    PictureRect picture() const;
    bool directInputEnabled() const { return directInput_; }
    // The file system, or nothing while it is handed out; closing destroys it.
    FileSystem* openFileSystem(int32_t flags);
    void closeFileSystem();
    // CallDLL: a function of a shared library, cached until the window is destroyed.
    int32_t callDll(std::string_view library, std::string_view function, void* in, int32_t inSize, void* out,
                    int32_t outSize);

private:
    AppWindow(std::string commandLine, Debugger* debugger);
    void suspend();
    void resume();
    void report(std::string_view text, bool serious);
    void dispatch(const SDL_Event& event);
    void onWindowEvent(const SDL_Event& event);
    void onClose();
    bool handleSystemKey(const SDL_Event& event);
    void feedInput(const SDL_Event& event);
    void feedMouseMotion(const SDL_Event& event);
    void applyCursor();
    bool exclusiveInput() const;
    void acquireOrFallBack();
    void startRefreshTimer();
    void stopRefreshTimer();
    void placeWindow(DisplayState state, int clientWidth, int clientHeight);
    void restoreWindow();
    void confinePointer();

    std::string commandLine_;
    Debugger* debugger_;
    DisplayState displayState_ = DisplayState::None;
    bool suspended_ = false;
    bool running_ = true;
    bool busy_ = false;
    uint64_t pumpCount_ = 0;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowedRect_;  // the window before full screen
    int refreshTimer_ = 0;
    std::string title_, closePrompt_;
    bool pointerVisible_ = true;

    HandleTable<Timer, std::unique_ptr<Timer>> timers_;

    DisplayDriver* display_ = nullptr;
    std::unique_ptr<InputDriver> input_;
    std::unique_ptr<AudioOutput> audio_;
    bool directInput_ = false;
    ModalInput modalInput_;
    std::unique_ptr<FileSystem> fileSystem_;
    std::unique_ptr<DllCache> dllCache_;
};

}  // namespace vexil
