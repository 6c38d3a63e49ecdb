#include "platform/AppWindow.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

#include "host/Debugger.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/DllCache.h"
#include "platform/FileSystem.h"

namespace vexil {
namespace {

std::atomic<AppWindow*> currentWindow{nullptr};

// The event queue lives for the whole process so that other threads can post at any time.
void startEventQueue() {
    static std::once_flag started;
    std::call_once(started, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    });
}

void discardRequests() { SDL_FlushEvent(SDL_USEREVENT); }

}  // namespace

std::unique_ptr<AppWindow> AppWindow::create(std::string commandLine, Debugger* debugger) {
    if (currentWindow.load()) return nullptr;
    startEventQueue();
    discardRequests();
    std::unique_ptr<AppWindow> window(new AppWindow(std::move(commandLine), debugger));
    currentWindow.store(window.get());
    return window;
}

AppWindow::AppWindow(std::string commandLine, Debugger* debugger)
    : commandLine_(std::move(commandLine)), debugger_(debugger) {}

AppWindow::~AppWindow() {
    currentWindow.store(nullptr);
    discardRequests();
}

AppWindow* AppWindow::current() { return currentWindow.load(); }

void AppWindow::postRequest(AppRequest request) {
    if (!currentWindow.load()) return;
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = int32_t(request);
    SDL_PushEvent(&event);
}

bool AppWindow::idle() {
    SDL_Event event;
    for (;;) {
        if (suspended_ && running_) {
            if (!SDL_WaitEvent(&event)) return running_;
        } else if (!SDL_PollEvent(&event)) {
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
        }
    }
}

void AppWindow::dispatch(const SDL_Event&) {
    // Window, input and display events are handled once the window exists.
}

void AppWindow::suspend() {
    suspended_ = true;
    if (debugger_) debugger_->debugStop();
}

void AppWindow::resume() {
    suspended_ = false;
    if (debugger_) debugger_->debugRun();
}

void AppWindow::requestSuspend() { suspend(); }
void AppWindow::requestResume() { resume(); }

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
