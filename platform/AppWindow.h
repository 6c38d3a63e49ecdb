// The platform object while a program runs: the message pump, suspend and resume, the
// debugger it reports to, and the three requests other threads may post.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

union SDL_Event;

namespace vexil {

class Debugger;
class DllCache;
class FileSystem;

enum class AppRequest : int32_t { Stop = 1025, Resume = 1026, End = 1027 };

enum class DisplayState { None = 0, WindowedScaled = 1, Windowed = 2, FullScreen = 3 };

class AppWindow {
public:
    // The application window, or nothing when one already exists.
    static std::unique_ptr<AppWindow> create(std::string commandLine, Debugger* debugger);
    // The current window while a program runs, else null.
    static AppWindow* current();
    // Posts a request to the running program's window; nothing when no program runs. Any thread.
    static void postRequest(AppRequest request);

    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Runs the message pump; false once the program must end.
    bool idle();

    void requestSuspend();
    void requestResume();
    void requestStop();
    bool suspended() const { return suspended_; }
    DisplayState displayState() const { return displayState_; }

    // Error and information reports: end the program through the debugger.
    void debugError(std::string_view text);
    void debugInfo(std::string_view text);
    void debugStmt(int32_t position, int32_t file);
    void debugEnter(int32_t frame, int32_t function, int32_t file);
    void debugLeave();
    void debugLog(std::string_view text);

    const std::string& commandLine() const { return commandLine_; }
    Debugger* debugger() const { return debugger_; }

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

    std::string commandLine_;
    Debugger* debugger_;
    DisplayState displayState_ = DisplayState::None;
    bool suspended_ = false;
    bool running_ = true;
    std::unique_ptr<FileSystem> fileSystem_;
    std::unique_ptr<DllCache> dllCache_;
};

}  // namespace vexil
