/*
 * Gets the choice of hosting or joining a game, either from a script in an environment variable or
 * from a dialog drawn in the program's window. The script is looked at first and needs no window.
 * Otherwise a nested loop feeds window input to the dialog, polls it, ticks its timer and redraws
 * it when it has changed. Both ways end in a result and a session, where a failed or cancelled
 * choice has result 0.
 */
#include "platform/multiplay/NetGameDialog.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/AppWindow.h"
#include "platform/multiplay/Discovery.h"
#include "platform/multiplay/StartGameDialog.h"
#include "sys/MessageBox.h"

namespace vexil::multiplay {
namespace {

// Limits the network search of a scripted join that gives a name but no address.
constexpr int kDiscoveryTimeoutMs = 5000;
constexpr auto kTimerPeriod = std::chrono::seconds(1);
constexpr auto kLoopPause = std::chrono::milliseconds(10);

NetGameDialogScreenFactory& screenFactory() {
    // Built on first use, so a factory can be installed at any time, even during static
    // initialization.
    static NetGameDialogScreenFactory factory;
    return factory;
}

std::optional<DialogKey> dialogKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_TAB: return DialogKey::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return DialogKey::Enter;
        case SDLK_ESCAPE: return DialogKey::Escape;
        case SDLK_SPACE: return DialogKey::Space;
        case SDLK_BACKSPACE: return DialogKey::Backspace;
        case SDLK_DELETE: return DialogKey::Delete;
        case SDLK_LEFT: return DialogKey::Left;
        case SDLK_RIGHT: return DialogKey::Right;
        case SDLK_HOME: return DialogKey::Home;
        case SDLK_END: return DialogKey::End;
        case SDLK_UP: return DialogKey::Up;
        case SDLK_DOWN: return DialogKey::Down;
        // Keys that produce characters arrive separately as SDL_TEXTINPUT, so dropping them here
        // loses no typed text.
        default: return std::nullopt;
    }
}

// Hands a window event to the dialog, in its own coordinates.
void deliver(StartGameDialog& dialog, const NetGameDialogScreen& screen, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (auto key = dialogKeyOf(event.key.keysym.sym)) dialog.key(*key, event.key.keysym.mod & KMOD_SHIFT);
            return;
        case SDL_TEXTINPUT: dialog.text(event.text.text); return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return;
            int x = event.button.x, y = event.button.y;
            // Replaces the window coordinates in place, so the dialog only ever sees its own
            // pixels.
            screen.toDialog(x, y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                dialog.mouseDown(x, y, event.button.clicks);
            else
                dialog.mouseUp(x, y);
            return;
        }
        case SDL_MOUSEMOTION: {
            int x = event.motion.x, y = event.motion.y;
            screen.toDialog(x, y);
            dialog.mouseMove(x, y);
            return;
        }
        case SDL_MOUSEWHEEL:
            // SDL reports opposite signs for a flipped wheel. Negating them, 3 becoming -3, gives
            // the dialog one sense of direction.
            dialog.wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            return;
        default: return;
    }
}

// Removes the dialog's hold on the window's input however the loop ends.
class ModalInputGuard {
public:
    ModalInputGuard(AppWindow& window, AppWindow::ModalInput input) : window_(window) {
        window_.setModalInput(std::move(input));
    }
    ~ModalInputGuard() { window_.setModalInput({}); }
    ModalInputGuard(const ModalInputGuard&) = delete;
    ModalInputGuard& operator=(const ModalInputGuard&) = delete;

private:
    AppWindow& window_;
};

NetGameChoice runDrawnDialog(AppWindow& window, NetGameDialogScreen& screen) {
    auto idle = [&window] { return window.idle(); };
    DialogServices services{[](std::string_view caption, std::string_view text) { sys::showMessageBox(caption, text); },
                            idle, sessionPort()};
    StartGameDialog dialog(screen.metrics(), std::move(services));
    dialog.open();
    // The callback holds references to the dialog and the screen. The guard is declared after the
    // dialog so that it is destroyed first and no input can reach a dead dialog.
    ModalInputGuard guard(window, [&](const SDL_Event& event) { deliver(dialog, screen, event); });

    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> nextTick;
    // One less than the current count always differs from it, so the first pass draws the dialog
    // even if nothing has happened yet.
    uint32_t shown = dialog.changes() - 1;
    while (!dialog.ended()) {
        if (!window.idle()) {
            // Ends the dialog as cancelled, so that the result read below belongs to a closed
            // dialog.
            dialog.cancel();  // the program is told to quit
            break;
        }
        dialog.poll();
        if (!dialog.timerRunning()) {
            nextTick.reset();
        } else if (!nextTick) {
            // The first tick comes a full second after the timer is seen running, not at once.
            nextTick = Clock::now() + kTimerPeriod;
        } else if (Clock::now() >= *nextTick) {
            dialog.tick();
            // Counting from now rather than from the missed time means that a slow pass is
            // followed by one tick, not a burst.
            nextTick = Clock::now() + kTimerPeriod;
        }
        // Polling or the tick may have ended the dialog, and then there is nothing left to draw.
        if (dialog.ended()) break;
        if (dialog.changes() != shown) {
            screen.show(dialog);
            shown = dialog.changes();
        }
        // Keeps the loop from occupying a processor core while the user does nothing.
        std::this_thread::sleep_for(kLoopPause);
    }
    // Braces evaluate from left to right, so the result is read before the session is taken out of
    // the dialog.
    return {dialog.result(), dialog.takeSession()};
}

}  // namespace

void setNetGameDialogScreenFactory(NetGameDialogScreenFactory factory) { screenFactory() = std::move(factory); }

NetGameChoice runNetGameDialog(const Pump& pump) {
    const char* script = std::getenv("VEXIL_NETGAME");
    if (script && *script) return scriptedNetGame(script, pump);
    AppWindow* window = AppWindow::current();
    // Headless nobody could answer the dialog: it counts as cancelled.
    if (!window || sys::headless() || !screenFactory()) return {};
    std::unique_ptr<NetGameDialogScreen> screen = screenFactory()(*window);
    // A factory that cannot provide a screen counts as a cancelled dialog.
    if (!screen) return {};
    return runDrawnDialog(*window, *screen);
}

NetGameChoice scriptedNetGame(std::string_view script, const Pump& pump) {
    NetGameChoice choice;
    if (script.starts_with("host:")) {
        choice.session = Session::host(std::string(script.substr(5)), sessionPort());
        if (choice.session) choice.result = 2;
    } else if (script.starts_with("join:")) {
        std::string_view target = script.substr(5);
        // The last @ separates the address, so a name may contain one: "join:A@B@localhost" joins
        // the game "A@B" at localhost.
        size_t at = target.rfind('@');
        if (at != std::string_view::npos) {
            choice.session = Session::join(std::string(target.substr(0, at)), std::string(target.substr(at + 1)),
                                           sessionPort(), pump);
        } else {
            std::string name(target);
            for (const FoundSession& found : findSessions(sessionPort(), kDiscoveryTimeoutMs, pump, name)) {
                // Only an exact name match is joined. The first match decides: if joining it
                // fails, no other is tried and the result stays 0.
                if (found.name != name) continue;
                choice.session = Session::join(name, found.address, found.port, pump);
                break;
            }
        }
        // The result is set only along with a session, since NetGame::start() uses the session for
        // 1 and 2.
        if (choice.session) choice.result = 1;
    }
    return choice;
}

}  // namespace vexil::multiplay
