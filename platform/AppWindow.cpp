#include "platform/AppWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "host/Debugger.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/DllCache.h"
#include "platform/FileSystem.h"
#include "sys/VideoDriver.h"

namespace vexil {
namespace {

std::atomic<AppWindow*> currentWindow{nullptr};
// At most one refresh request waits in the queue, however long the program goes without pumping.
std::atomic<bool> refreshPending{false};

// A refresh still waiting means program code has not pumped for a period: it is interrupted to
// pump, so that the close box reaches a loop that never calls the runtime.
Uint32 postRefresh(Uint32 interval, void*) {
    if (!refreshPending.exchange(true))
        AppWindow::postRequest(AppRequest::Refresh);
    else
        runtime::cpu().requestInterrupt();
    return interval;
}

// The event queue lives for the whole process so that other threads can post at any time.
void startEventQueue() {
    static std::once_flag started;
    std::call_once(started, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    });
}

// The OpenGL driver (Mesa and the LLVM it brings) is loaded once for the whole process: every
// library loaded when the first context exists is kept, so later runs don't load it again and
// its allocations stay attributable to it.
void keepGlLibrariesLoaded() {
    static std::once_flag kept;
    std::call_once(kept, [] {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                if (info->dlpi_name && info->dlpi_name[0])
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    });
}

// Requests and window events of an earlier run must not reach the next one.
void discardRequests() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

// SDL's polling stops at the end of what one pump of the system collected; requests posted
// during this run of the pump (a close that proceeds, an error report) still count now.
bool takeRequest(SDL_Event& event) {
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT) == 1;
}

bool startVideoDriver(const char* driver) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    return started;
}

// The display's video driver, else one that needs no display. Only the drivers of the
// displays the environment names are tried, so a machine without one sees no probing.
bool startVideo() {
    if (std::vector<std::string> drivers = sys::displayVideoDrivers(); !drivers.empty()) {
        for (const std::string& driver : drivers)
            if (startVideoDriver(driver.c_str())) return true;
        sys::displayUnreachable(SDL_GetError());
    } else if (!sys::headless()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;  // the driver SDL_VIDEODRIVER names
        sys::displayUnreachable(SDL_GetError());
    }
    // A driver without a display that the setting names comes first: dummy has no OpenGL, so
    // its 3D scenes run on the null renderer.
    if (const char* named = std::getenv("SDL_VIDEODRIVER");
        named && (std::string_view(named) == "offscreen" || std::string_view(named) == "dummy") &&
        startVideoDriver(named))
        return true;
    for (const char* fallback : {"offscreen", "dummy"})
        if (startVideoDriver(fallback)) return true;
    return false;
}

}  // namespace

std::unique_ptr<AppWindow> AppWindow::create(std::string commandLine, Debugger* debugger) {
    if (currentWindow.load()) return nullptr;
    startEventQueue();
    discardRequests();
    std::unique_ptr<AppWindow> window(new AppWindow(std::move(commandLine), debugger));
    currentWindow.store(window.get());
    installErrorSink(window.get());
    return window;
}

AppWindow::AppWindow(std::string commandLine, Debugger* debugger)
    : commandLine_(std::move(commandLine)), debugger_(debugger) {
    // Created hidden with a caption of one space; opening a display sizes and shows it. The
    // start-up display's size: the offscreen driver's GL surface keeps the size the window had
    // when the context came, so that much of a headless display can be read back.
    if (startVideo()) {
        window_ = SDL_CreateWindow(" ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 400, 300, SDL_WINDOW_HIDDEN);
        const char* driver = SDL_GetCurrentVideoDriver();
        glPossible_ = window_ && driver && std::string_view(driver) != "dummy";
        if (!window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void* AppWindow::openGlContext() {
    if (glContext_ || !glPossible_) return glContext_;
    glPossible_ = false;  // one try
    // SDL makes a window for GL or not when it makes it: this one is made again, alike.
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &width, &height);
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const std::string caption = SDL_GetWindowTitle(window_);
    // Scenes may render straight into the window: its depth buffer is as deep as theirs.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* made = SDL_CreateWindow(caption.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    void* context = made ? SDL_GL_CreateContext(made) : nullptr;
    if (!context) {
        if (made) SDL_DestroyWindow(made);
        return nullptr;
    }
    keepGlLibrariesLoaded();
    SDL_DestroyWindow(window_);
    window_ = made;
    glContext_ = context;
    if (flags & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    if (flags & SDL_WINDOW_SHOWN) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
    applyCursor();
    return glContext_;
}

void AppWindow::showBlack() {
    if (!window_ || glContext_) return;
    // The system's own window pixels: an accelerated window surface would load GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        SDL_FillRect(surface, nullptr, 0);
        SDL_UpdateWindowSurface(window_);
    }
}

AppWindow::~AppWindow() {
    timers_.clear();
    audio_.reset();
    if (display_) closeDisplay();
    if (input_) closeInput(input_.get());
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    installErrorSink(nullptr);
    currentWindow.store(nullptr);
    discardRequests();
}

void AppWindow::startRefreshTimer() {
    if (refreshTimer_ || SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return;
    refreshTimer_ = SDL_AddTimer(100, postRefresh, nullptr);
    if (!refreshTimer_) SDL_QuitSubSystem(SDL_INIT_TIMER);
}

void AppWindow::stopRefreshTimer() {
    if (!refreshTimer_) return;
    SDL_RemoveTimer(refreshTimer_);
    refreshTimer_ = 0;
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    refreshPending.store(false);
}

AppWindow* AppWindow::current() { return currentWindow.load(); }

void AppWindow::postRequest(AppRequest request) {
    if (!currentWindow.load()) return;
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = int32_t(request);
    SDL_PushEvent(&event);
    if (request != AppRequest::Refresh) runtime::cpu().requestInterrupt();
}

void pumpOrEnd() {
    if (AppWindow* window = AppWindow::current(); window && !window->idle()) endProgram();
}

bool AppWindow::idle() {
    ++pumpCount_;
    SDL_Event event;
    for (;;) {
        if (suspended_ && running_) {
            if (!SDL_WaitEvent(&event)) return running_;
        } else if (!SDL_PollEvent(&event) && !takeRequest(event)) {
            return running_;
        }
        if (event.type != SDL_USEREVENT) {
            dispatch(event);
            continue;
        }
        switch (AppRequest(event.user.code)) {
            case AppRequest::Stop:
                if (!suspended_) requestSuspend();
                break;
            case AppRequest::Resume:
                if (suspended_) requestResume();
                break;
            case AppRequest::End:
                debugger_ = nullptr;
                running_ = false;
                break;
            case AppRequest::Refresh:
                refreshPending.store(false);
                if (display_ && displayState_ != DisplayState::FullScreen && !suspended_) display_->refresh();
                break;
        }
    }
}

// Timed on the monotonic clock at full resolution, so that the wait is never shorter than asked.
bool AppWindow::delay(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (!idle()) return false;
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(100)));
    }
}

void AppWindow::suspend() {
    busy_ = true;
    if (audio_) audio_->suspend();
    if (displayState_ == DisplayState::FullScreen && display_) display_->backupSurfaces();
    if (input_) {
        if (exclusiveInput()) input_->release();
        input_->resetAll();
    }
    busy_ = false;
    suspended_ = true;
    if (debugger_) debugger_->debugStop();
}

void AppWindow::resume() {
    busy_ = true;
    if (input_) {
        if (exclusiveInput() && !input_->acquire()) directInput_ = false;
        input_->resetAll();
    }
    if (displayState_ == DisplayState::FullScreen && display_) display_->restoreSurfaces();
    if (audio_) audio_->resume();
    suspended_ = false;
    busy_ = false;
    if (debugger_) debugger_->debugRun();
}

// In full screen the window gives way to the desktop first; the suspension itself happens at
// once rather than waiting for the focus change, which not every window manager reports.
void AppWindow::requestSuspend() {
    if (displayState_ == DisplayState::FullScreen && window_) SDL_MinimizeWindow(window_);
    suspend();
}

void AppWindow::requestResume() {
    if (displayState_ == DisplayState::FullScreen && window_) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
    resume();
}

void AppWindow::requestStop() {
    if (!suspended_) requestSuspend();
}

void AppWindow::report(std::string_view text, bool serious) {
    Debugger* debugger = debugger_;
    if (!debugger) return;
    postRequest(AppRequest::End);
    try {
        if (!suspended_) requestSuspend();
    } catch (const vxEx&) {
        // A debugger that ends the program on suspension (stand-alone runs) still shows the text.
        debugger->debugMsg(text, serious);
        throw;
    }
    debugger->debugMsg(text, serious);
}

void AppWindow::debugError(std::string_view text) { report(text, true); }
void AppWindow::debugInfo(std::string_view text) { report(text, false); }

void AppWindow::debugStmt(int32_t position, int32_t file) {
    if (debugger_) debugger_->debugStmt(position, file);
}
void AppWindow::debugEnter(int32_t frame, int32_t function, int32_t file) {
    if (debugger_) debugger_->debugEnter(frame, function, file);
}
void AppWindow::debugLeave() {
    if (debugger_) debugger_->debugLeave();
}
void AppWindow::debugLog(std::string_view text) {
    if (debugger_) debugger_->debugLog(text);
}

FileSystem* AppWindow::openFileSystem(int32_t) {
    if (fileSystem_) return nullptr;
    fileSystem_ = std::make_unique<FileSystem>();
    return fileSystem_.get();
}

void AppWindow::closeFileSystem() { fileSystem_.reset(); }

int32_t AppWindow::callDll(std::string_view library, std::string_view function, void* in, int32_t inSize, void* out,
                           int32_t outSize) {
    if (!dllCache_) dllCache_ = std::make_unique<DllCache>(runtime::programDirectory());
    return dllCache_->call(library, function, in, inSize, out, outSize);
}

}  // namespace vexil
