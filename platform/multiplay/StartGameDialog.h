// The start dialog of StartNetGame as a model: its controls' state and what mouse, keyboard
// and the one-second timer do to them. It knows nothing of windows or drawing; the dialog
// loop (NetGameDialog) feeds it events in dialog pixels and a screen draws it.
//
// Choosing the TCP/IP connection opens a SessionFinder (the dialog's "session object");
// the games list shows the sessions that answered its queries, repeated every second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/multiplay/DialogLayout.h"
#include "platform/multiplay/Discovery.h"
#include "platform/multiplay/Session.h"

namespace vexil::multiplay {

enum class DialogKey { Tab, Enter, Escape, Space, Backspace, Delete, Left, Right, Home, End, Up, Down };

// Focusable controls in Tab order.
enum class DialogControl { Connection, Games, Name, Create, Cancel, None };

struct DialogServices {
    // Shows a modal message box.
    std::function<void(std::string_view caption, std::string_view text)> message;
    // Runs the message pump while a join waits; false ends the wait.
    Pump pump;
    uint16_t port = kDefaultPort;  // where sessions are hosted and queried
};

inline constexpr std::string_view kNoConnection = "<no connection>";
inline constexpr std::string_view kTcpIpConnection = "Internet TCP/IP Connection";
inline constexpr std::string_view kNoGamesFound = "<no games found>";
inline constexpr std::string_view kDialogCaption = "Start Multiplayer Game";

class StartGameDialog {
public:
    StartGameDialog(const DialogMetrics& metrics, DialogServices services);
    ~StartGameDialog();

    // Fills the connection list and resets the dialog.
    void open();

    // Input, in pixels relative to the dialog frame. `clicks` is 2 for a double click.
    void mouseDown(int x, int y, int clicks);
    void mouseUp(int x, int y);
    void mouseMove(int x, int y);
    void wheel(int notches);
    void key(DialogKey key, bool shift = false);
    // Typed text (UTF-8); characters outside Latin-1 are left out.
    void text(std::string_view utf8);
    // The one-second timer.
    void tick();
    // Takes the answers to the last query.
    void poll();
    // Cancel, the close box or the program ending: ends with 0.
    void cancel();

    // Control actions (also what the mouse and keys lead to).
    void chooseConnection(int index);
    void createGame();
    void joinSelectedGame();
    void selectGame(int index);
    void setName(std::string name);

    bool ended() const { return ended_; }
    int result() const { return result_; }
    std::unique_ptr<Session> takeSession() { return std::move(session_); }

    // What a screen draws.
    const DialogLayout& layout() const { return layout_; }
    const std::vector<std::string>& connections() const { return connections_; }
    int connection() const { return connection_; }
    bool connectionDropped() const { return dropped_; }
    // The dropped list as drawn: as tall as its rows, at most the template's height.
    DialogRect droppedList() const;
    int highlightedConnection() const { return highlighted_; }
    // The list box's rows: game names, or "<no games found>" when none was found.
    std::vector<std::string> gameRows() const;
    const std::vector<FoundSession>& games() const { return games_; }
    int selectedGame() const { return selectedGame_; }
    int firstVisibleGame() const { return firstVisible_; }
    int visibleGameRows() const;
    // The list box's vertical scroll bar; empty while every row fits.
    DialogRect gamesScrollBar() const;
    bool gamesEnabled() const { return gamesEnabled_; }
    bool nameEnabled() const { return nameEnabled_; }
    bool createEnabled() const { return createEnabled_; }
    const std::string& name() const { return name_; }
    size_t caret() const { return caret_; }
    DialogControl focus() const { return focus_; }
    // The button held down with the pointer over it, or None.
    DialogControl pressed() const;
    bool closePressed() const { return pressingClose_ && pointerOverPress_; }
    bool timerRunning() const { return timerRunning_; }
    bool hasConnection() const { return finder_ != nullptr; }
    // Counts every change a screen must show.
    uint32_t changes() const { return changes_; }

private:
    void reset();
    void refreshGames();
    void releaseConnection();
    void finish(int result, std::unique_ptr<Session> session);
    void setGames(std::vector<FoundSession> games);
    void scrollToSelection();
    void moveFocus(bool backwards);
    bool focusable(DialogControl control) const;
    void activate(DialogControl control);
    void pressDefault();
    void changed() { ++changes_; }

    DialogLayout layout_;
    DialogServices services_;
    std::vector<std::string> connections_;
    int connection_ = 0;
    bool dropped_ = false;
    int highlighted_ = 0;
    std::unique_ptr<SessionFinder> finder_;
    std::vector<FoundSession> games_, answered_;  // shown; answered since the last query
    int selectedGame_ = -1, firstVisible_ = 0;
    bool gamesEnabled_ = false, nameEnabled_ = false, createEnabled_ = false;
    std::string name_;
    size_t caret_ = 0;
    DialogControl focus_ = DialogControl::Connection;
    DialogControl pressing_ = DialogControl::None;
    bool pressingClose_ = false, pointerOverPress_ = false;
    bool timerRunning_ = false;
    bool busy_ = false;
    bool ended_ = false;
    int result_ = 0;
    std::unique_ptr<Session> session_;
    uint32_t changes_ = 0;
};

}  // namespace vexil::multiplay
