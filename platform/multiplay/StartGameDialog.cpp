/*
 * Turns mouse, key and timer input into the state of a start dialog, which ends with result 0 when
 * cancelled, 1 with a joined session or 2 with a hosted one. Choosing a connection opens a finder;
 * each tick then sends a query, poll() collects the answers, and setGames() swaps the shown list
 * while keeping selection and scroll position valid. Mouse and keys lead to the same few actions,
 * and these meet in finish(), which drops the finder and holds the session for takeSession().
 * open() has to run first, since the connection list is empty until then. changes_ grows whenever
 * the visible state may have changed.
 */
#include "platform/multiplay/StartGameDialog.h"

#include <algorithm>

#include "platform/multiplay/Wire.h"

namespace vexil::multiplay {
namespace {

constexpr std::string_view kErrorCaption = "DirPlay Error";
constexpr std::string_view kRequestCaption = "DirectPlay Request";
// Answers come from anyone on the network: the list and the work per poll are bounded.
constexpr size_t kMaxListedGames = 256;
constexpr int kMaxAnswersPerPoll = 64;

// The Latin-1 code points of a UTF-8 text as bytes (Windows-1252 agrees on the printable
// ones); control characters and anything beyond U+00FF are left out.
std::string latin1Of(std::string_view utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = utf8[i];
        uint32_t code = 0;
        size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Five bits of the lead and six of the next byte: C3 A9 gives 3 << 6 | 0x29 = 0xE9. C4
            // 80 gives 0x100, which the range test below drops.
            code = (lead & 0x1Fu) << 6 | (uint8_t(utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else {
            code = 0x100;  // longer sequences: beyond Latin-1
            // The length lets the whole sequence be skipped at once, so E2 82 AC adds nothing. A
            // stray continuation byte, or a two-byte lead at the very end of the text, counts as
            // length 1 and is dropped too.
            length = (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        }
        i += length;
        if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) bytes += char(code);
    }
    return bytes;
}

}  // namespace

StartGameDialog::StartGameDialog(const DialogMetrics& metrics, DialogServices services)
    : layout_(DialogLayout::make(metrics)), services_(std::move(services)) {}

StartGameDialog::~StartGameDialog() = default;

void StartGameDialog::open() {
    // The "no connection" entry must stay first, because chooseConnection() and reset() treat
    // index 0 as having no finder.
    connections_ = {std::string(kNoConnection)};
    // Only a connection that can be opened is offered.
    if (SessionFinder::open()) connections_.emplace_back(kTcpIpConnection);
    reset();
}

void StartGameDialog::reset() {
    releaseConnection();
    connection_ = 0;
    highlighted_ = 0;
    dropped_ = false;
    gamesEnabled_ = nameEnabled_ = createEnabled_ = false;
    name_.clear();
    caret_ = 0;
    games_.clear();
    answered_.clear();
    selectedGame_ = -1;
    firstVisible_ = 0;
    // Runs after the enabled flags and the games are cleared, because focusable() reads them:
    // focus on the name field, for example, goes back to the connection box.
    if (!focusable(focus_)) focus_ = DialogControl::Connection;
    changed();
}

void StartGameDialog::releaseConnection() { finder_.reset(); }

void StartGameDialog::chooseConnection(int index) {
    if (busy_ || ended_ || index < 0 || index >= int(connections_.size())) return;
    dropped_ = false;
    // Set before the finder is opened, so the box already shows the new choice if a message box
    // appears; reset() puts it back to 0 when opening fails.
    connection_ = highlighted_ = index;
    changed();
    if (index == 0) {
        reset();
        return;
    }
    // The old finder is destroyed before the new one is opened, so the dialog holds one at a time,
    // also when the same connection is chosen again.
    releaseConnection();
    finder_ = SessionFinder::open();
    if (!finder_) {
        services_.message(kErrorCaption, "Unable to open " + connections_[size_t(index)]);
        reset();
        return;
    }
    refreshGames();
    nameEnabled_ = createEnabled_ = true;
    changed();
}

// Shows what answered the previous query and asks again; later answers join the list as they
// arrive, so the list stays steady while it is refreshed every second.
void StartGameDialog::refreshGames() {
    // reset() leaves the timer flag alone, so ticks may still arrive with no connection chosen;
    // they end here.
    if (!finder_) return;
    gamesEnabled_ = true;
    setGames(std::move(answered_));
    // A moved-from vector has an unspecified content, so it is emptied explicitly before answers
    // to the new query are collected.
    answered_.clear();
    finder_->query(services_.port);
    timerRunning_ = true;
    changed();
}

void StartGameDialog::tick() {
    if (timerRunning_ && !ended_ && !busy_) refreshGames();
}

void StartGameDialog::poll() {
    if (!finder_ || busy_) return;
    FoundSession found;
    // The count is tested before receive(), so no answer is taken from the finder and then thrown
    // away once the limit is reached.
    for (int taken = 0; taken < kMaxAnswersPerPoll && finder_->receive(found); ++taken) {
        auto same = [&](const FoundSession& f) { return f.sameAs(found); };
        // The two lists are checked separately: a game already shown still has to enter answered_,
        // or the next refresh would drop it from the list. A game that stops answering disappears
        // that way.
        if (answered_.size() < kMaxListedGames && std::none_of(answered_.begin(), answered_.end(), same))
            answered_.push_back(found);
        if (games_.size() < kMaxListedGames && std::none_of(games_.begin(), games_.end(), same)) {
            // Works on a copy because setGames() still reads the selected entry from games_;
            // moving games_ into the call would leave that index pointing into an emptied list.
            std::vector<FoundSession> games = games_;
            games.push_back(found);
            setGames(std::move(games));
        }
    }
}

// Replaces the list, keeping the selected game selected while it is still there.
void StartGameDialog::setGames(std::vector<FoundSession> games) {
    int selected = -1;
    if (selectedGame_ >= 0) {
        // selectedGame_ is -1 or a valid index into games_. This reference is into the old list,
        // so the search must finish before games_ is replaced below.
        const FoundSession& was = games_[size_t(selectedGame_)];
        for (size_t i = 0; i < games.size(); ++i)
            if (games[i].sameAs(was)) selected = int(i);
    }
    games_ = std::move(games);
    selectedGame_ = selected;
    // With 10 games and 6 visible rows the last allowed first row is 4, so a position of 7 becomes
    // 4. The inner max keeps the upper bound from going below 0, which std::clamp does not permit.
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(int(games_.size()) - visibleGameRows(), 0));
    if (games_.empty() && focus_ == DialogControl::Games) focus_ = DialogControl::Connection;
    changed();
}

std::vector<std::string> StartGameDialog::gameRows() const {
    if (!gamesEnabled_ && games_.empty()) return {};
    // This row has no entry in games_, so row count and game count differ here; selectGame()
    // refuses an empty list and the placeholder can't be selected.
    if (games_.empty()) return {std::string(kNoGamesFound)};
    std::vector<std::string> rows;
    for (const FoundSession& game : games_) rows.push_back(game.name);
    return rows;
}

int StartGameDialog::visibleGameRows() const {
    // Takes off a 2-pixel border at top and bottom and counts whole rows only: height 90 with
    // 16-pixel rows gives 86 / 16 = 5. The result is at least 1, even for a very low box.
    return std::max((layout_.games.height - 4) / std::max(layout_.rowHeight, 1), 1);
}

DialogRect StartGameDialog::gamesScrollBar() const {
    if (int(games_.size()) <= visibleGameRows()) return {};
    const DialogRect& box = layout_.games;
    const int width = std::max(layout_.rowHeight + 2, 12);
    // The bar lies inside the list box, within its border, so mouseDown() has to test it before
    // the rows.
    return {box.right() - 2 - width, box.y + 2, width, box.height - 4};
}

DialogRect StartGameDialog::droppedList() const {
    DialogRect list = layout_.connectionList;
    // The extra 2 pixels are the border: two rows of 16 need 34.
    list.height = std::min(list.height, int(connections_.size()) * layout_.rowHeight + 2);
    return list;
}

void StartGameDialog::selectGame(int index) {
    if (!gamesEnabled_ || games_.empty() || index < 0 || index >= int(games_.size())) return;
    selectedGame_ = index;
    scrollToSelection();
    changed();
}

void StartGameDialog::scrollToSelection() {
    if (selectedGame_ < 0) return;
    if (selectedGame_ < firstVisible_) firstVisible_ = selectedGame_;
    // Scrolls just far enough to make the selection the last visible row: with 6 rows, selecting
    // game 8 from position 0 gives 3, showing 3 to 8.
    if (selectedGame_ >= firstVisible_ + visibleGameRows()) firstVisible_ = selectedGame_ - visibleGameRows() + 1;
}

void StartGameDialog::setName(std::string name) {
    if (!nameEnabled_) return;
    // Keeps name_ within kMaxNameBytes; text() subtracts its size from that limit and relies on
    // this.
    if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
    name_ = std::move(name);
    caret_ = name_.size();
    changed();
}

void StartGameDialog::createGame() {
    if (busy_ || ended_ || !finder_ || !createEnabled_) return;
    if (name_.empty()) {
        services_.message(kRequestCaption, "Please enter a name for the new game");
        return;
    }
    busy_ = true;
    std::unique_ptr<Session> session = Session::host(name_, services_.port);
    busy_ = false;
    if (!session) {
        services_.message(kErrorCaption, "Unable to create new game");
        return;
    }
    finish(2, std::move(session));
}

void StartGameDialog::joinSelectedGame() {
    if (busy_ || ended_ || !finder_ || selectedGame_ < 0) return;
    // A copy, so that the name and address handed to join() do not refer into games_ while the
    // message pump runs.
    const FoundSession game = games_[size_t(selectedGame_)];
    // join() runs the pump, which can deliver further input and timer ticks; while this is set,
    // mouse presses, keys, ticks and polls are ignored, so no second join starts inside the first.
    busy_ = true;
    std::unique_ptr<Session> session = Session::join(game.name, game.address, game.port, services_.pump);
    busy_ = false;
    if (!session) {
        services_.message(kErrorCaption, "Unable to join game");
        return;
    }
    finish(1, std::move(session));
}

void StartGameDialog::cancel() {
    if (ended_) return;
    finish(0, nullptr);
}

// The common end of cancel, join and create. ended_ makes later input and ticks do nothing, and
// the session stays here until takeSession() moves it out.
void StartGameDialog::finish(int result, std::unique_ptr<Session> session) {
    timerRunning_ = false;
    releaseConnection();
    session_ = std::move(session);
    result_ = result;
    ended_ = true;
    changed();
}

// Mouse.

void StartGameDialog::mouseDown(int x, int y, int clicks) {
    if (busy_ || ended_) return;
    if (dropped_) {
        // The dropped list takes the click; anywhere else closes it.
        if (droppedList().contains(x, y)) {
            // The 1 is the list's top border: with the list at y 100 and 16-pixel rows, y 118
            // gives 17 / 16 = row 1. On the bottom border, y 133 gives 2, which the range check
            // refuses when there are two rows.
            int row = (y - layout_.connectionList.y - 1) / std::max(layout_.rowHeight, 1);
            if (row >= 0 && row < int(connections_.size())) chooseConnection(row);
            return;
        }
        dropped_ = false;
        changed();
        // A click on the box itself only closes the list; going on would drop it again at once.
        if (layout_.connection.contains(x, y)) return;
    }
    if (layout_.closeBox.contains(x, y)) {
        pressingClose_ = pointerOverPress_ = true;
        changed();
    } else if (layout_.connection.contains(x, y)) {
        focus_ = DialogControl::Connection;
        dropped_ = true;
        highlighted_ = connection_;
        changed();
    } else if (gamesScrollBar().contains(x, y)) {
        // A page up or down, by the half of the bar clicked.
        const DialogRect bar = gamesScrollBar();
        // wheel() takes positive notches as upwards, so the upper half passes a positive page.
        wheel(y < bar.y + bar.height / 2 ? visibleGameRows() : -visibleGameRows());
    } else if (layout_.games.contains(x, y) && gamesEnabled_ && !games_.empty()) {
        focus_ = DialogControl::Games;
        int row = firstVisible_ + (y - layout_.games.y - 2) / std::max(layout_.rowHeight, 1);
        if (row >= 0 && row < int(games_.size())) {
            selectGame(row);
            // The row was selected just above, so the join uses the game under the pointer.
            if (clicks >= 2) joinSelectedGame();
        }
        changed();
    } else if (layout_.name.contains(x, y) && nameEnabled_) {
        focus_ = DialogControl::Name;
        changed();
    } else if (layout_.create.contains(x, y) && createEnabled_) {
        // Pressing only marks the button; mouseUp() performs the action, so dragging off before
        // release abandons it.
        focus_ = pressing_ = DialogControl::Create;
        pointerOverPress_ = true;
        changed();
    } else if (layout_.cancel.contains(x, y)) {
        focus_ = pressing_ = DialogControl::Cancel;
        pointerOverPress_ = true;
        changed();
    }
}

void StartGameDialog::mouseMove(int x, int y) {
    bool over = pointerOverPress_;
    if (pressingClose_) over = layout_.closeBox.contains(x, y);
    if (pressing_ == DialogControl::Create) over = layout_.create.contains(x, y);
    if (pressing_ == DialogControl::Cancel) over = layout_.cancel.contains(x, y);
    if (dropped_ && droppedList().contains(x, y)) {
        int row = (y - layout_.connectionList.y - 1) / std::max(layout_.rowHeight, 1);
        if (row >= 0 && row < int(connections_.size()) && row != highlighted_) {
            highlighted_ = row;
            changed();
        }
    }
    if (over != pointerOverPress_) {
        pointerOverPress_ = over;
        changed();
    }
}

// A button acts when the button is released over it.
void StartGameDialog::mouseUp(int x, int y) {
    // Brings pointerOverPress_ up to date for the release position, which may differ from the last
    // reported move.
    mouseMove(x, y);
    DialogControl released = pointerOverPress_ ? pressing_ : DialogControl::None;
    bool close = pressingClose_ && pointerOverPress_;
    if (pressing_ != DialogControl::None || pressingClose_) changed();
    // The press state is cleared before the action runs, because createGame() may show a modal
    // message box and the button should not look held down meanwhile.
    pressing_ = DialogControl::None;
    pressingClose_ = pointerOverPress_ = false;
    if (close)
        cancel();
    else if (released != DialogControl::None)
        activate(released);
}

DialogControl StartGameDialog::pressed() const { return pointerOverPress_ ? pressing_ : DialogControl::None; }

void StartGameDialog::wheel(int notches) {
    if (!gamesEnabled_ || games_.empty()) return;
    int last = std::max(int(games_.size()) - visibleGameRows(), 0);
    firstVisible_ = std::clamp(firstVisible_ - notches, 0, last);
    changed();
}

// Keyboard.

bool StartGameDialog::focusable(DialogControl control) const {
    switch (control) {
        case DialogControl::Connection:
        case DialogControl::Cancel: return true;
        case DialogControl::Games: return gamesEnabled_ && !games_.empty();
        case DialogControl::Name: return nameEnabled_;
        case DialogControl::Create: return createEnabled_;
        case DialogControl::None: return false;
    }
    return false;
}

void StartGameDialog::moveFocus(bool backwards) {
    // None is the last enumerator, so its value is the number of real controls.
    int count = int(DialogControl::None);
    int at = int(focus_);
    for (int step = 0; step < count; ++step) {
        // Backwards adds count - 1 to avoid a negative remainder: from Connection (0), (0 + 4) % 5
        // is Cancel. The search succeeds in either direction, since Connection and Cancel can
        // always take focus.
        at = (at + (backwards ? count - 1 : 1)) % count;
        if (focusable(DialogControl(at))) break;
    }
    focus_ = DialogControl(at);
    changed();
}

void StartGameDialog::activate(DialogControl control) {
    if (control == DialogControl::Create) createGame();
    if (control == DialogControl::Cancel) cancel();
}

// Enter: the focused button, a join from the games list, else "Create new game".
void StartGameDialog::pressDefault() {
    if (focus_ == DialogControl::Cancel) {
        cancel();
    } else if (focus_ == DialogControl::Games && selectedGame_ >= 0) {
        joinSelectedGame();
    } else if (createEnabled_) {
        createGame();
    }
}

void StartGameDialog::key(DialogKey key, bool shift) {
    if (busy_ || ended_) return;
    // An open list takes the keys first: Escape closes the list rather than cancelling the dialog,
    // and Enter picks the highlighted row rather than creating a game.
    if (dropped_) {
        int last = int(connections_.size()) - 1;
        switch (key) {
            case DialogKey::Up: highlighted_ = std::max(highlighted_ - 1, 0); break;
            case DialogKey::Down: highlighted_ = std::min(highlighted_ + 1, last); break;
            case DialogKey::Enter:
            case DialogKey::Space: chooseConnection(highlighted_); return;
            case DialogKey::Escape:
            case DialogKey::Tab: dropped_ = false; break;
            default: return;
        }
        changed();
        return;
    }
    switch (key) {
        case DialogKey::Tab: moveFocus(shift); return;
        case DialogKey::Escape: cancel(); return;
        case DialogKey::Enter: pressDefault(); return;
        default: break;
    }
    switch (focus_) {
        case DialogControl::Connection:
            // With the list closed, an arrow chooses the neighbouring entry at once, which opens
            // or releases the finder just as a click would.
            if (key == DialogKey::Up && connection_ > 0) chooseConnection(connection_ - 1);
            if (key == DialogKey::Down && connection_ + 1 < int(connections_.size())) chooseConnection(connection_ + 1);
            if (key == DialogKey::Space) {
                dropped_ = true;
                highlighted_ = connection_;
                changed();
            }
            return;
        case DialogControl::Games:
            // selectGame() ignores indexes outside the list, so Up on the first game and Down on
            // the last change nothing. With no selection (-1), both keys select game 0.
            if (key == DialogKey::Up) selectGame(selectedGame_ < 0 ? 0 : selectedGame_ - 1);
            if (key == DialogKey::Down) selectGame(selectedGame_ + 1);
            if (key == DialogKey::Home) selectGame(0);
            if (key == DialogKey::End) selectGame(int(games_.size()) - 1);
            return;
        case DialogControl::Name:
            switch (key) {
                case DialogKey::Backspace:
                    // The name holds one byte per character, so erasing one byte removes one
                    // character: "abc" with the caret at 2 becomes "ac" with the caret at 1.
                    if (caret_ > 0) name_.erase(--caret_, 1);
                    break;
                case DialogKey::Delete:
                    if (caret_ < name_.size()) name_.erase(caret_, 1);
                    break;
                case DialogKey::Left: caret_ -= caret_ > 0 ? 1 : 0; break;
                case DialogKey::Right: caret_ += caret_ < name_.size() ? 1 : 0; break;
                case DialogKey::Home: caret_ = 0; break;
                case DialogKey::End: caret_ = name_.size(); break;
                default: return;
            }
            changed();
            return;
        case DialogControl::Create:
        case DialogControl::Cancel:
            if (key == DialogKey::Space) activate(focus_);
            return;
        case DialogControl::None: return;
    }
}

void StartGameDialog::text(std::string_view utf8) {
    if (busy_ || ended_ || dropped_ || focus_ != DialogControl::Name || !nameEnabled_) return;
    std::string typed = latin1Of(utf8);
    // Text that does not fit is cut at the end. The subtraction can't wrap, because name_ never
    // exceeds the limit; a full name leaves nothing to insert.
    typed.resize(std::min(typed.size(), kMaxNameBytes - name_.size()));
    if (typed.empty()) return;
    name_.insert(caret_, typed);
    caret_ += typed.size();
    changed();
}

}  // namespace vexil::multiplay
