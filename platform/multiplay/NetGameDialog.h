// The start dialog of StartNetGame: host a new game or join one in progress.
//
// With a display, the dialog is drawn in the program's window by the screen the graphics
// module installs (setNetGameDialogScreenFactory) and runs a nested loop of the message pump.
// VEXIL_NETGAME, when set and not empty, scripts the choice instead (for tests, and headless
// runs, where the dialog cannot be answered and counts as cancelled):
//   host:NAME            host a new game named NAME
//   join:NAME            join the game named NAME found on the local network
//   join:NAME@ADDRESS    join the game named NAME at ADDRESS (IPv4 address or host name)
// Any other value counts as the user cancelling.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/multiplay/DialogLayout.h"
#include "platform/multiplay/Session.h"

namespace vexil {
class AppWindow;
}

namespace vexil::multiplay {

class StartGameDialog;

struct NetGameChoice {
    int result = 0;  // 2 created, 1 joined, 0 cancelled or failed
    std::unique_ptr<Session> session;
};

// Where the dialog is drawn: over the program's picture, which comes back when the screen is
// destroyed.
class NetGameDialogScreen {
public:
    virtual ~NetGameDialogScreen() = default;
    // The base units of the font the dialog is drawn in.
    virtual DialogMetrics metrics() const = 0;
    // Draws the dialog and presents it.
    virtual void show(const StartGameDialog& dialog) = 0;
    // A point of the window's client area in the dialog's pixels.
    virtual void toDialog(int& x, int& y) const = 0;
};

using NetGameDialogScreenFactory = std::function<std::unique_ptr<NetGameDialogScreen>(AppWindow&)>;
void setNetGameDialogScreenFactory(NetGameDialogScreenFactory factory);

NetGameChoice runNetGameDialog(const Pump& pump);

// The scripted choice `script` (the variable's value) makes.
NetGameChoice scriptedNetGame(std::string_view script, const Pump& pump);

}  // namespace vexil::multiplay
