// The start dialog's behaviour driven by synthetic input, with real sessions on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/multiplay/StartGameDialog.h"

namespace vexil::multiplay {
namespace {

// A message box the dialog asked for. The strings are copies because the callback only receives
// views, and the defaulted equality lets a test compare the whole list, so an extra or missing box
// fails too.
struct Message {
    std::string caption, text;
    bool operator==(const Message&) const = default;
};

// Holds one dialog at a time and records the messages it shows. Opening another dialog destroys
// the previous one, so references from an earlier openDialog end there, while the recorded
// messages carry over.
class StartGameDialogTest : public ::testing::Test {
protected:
    // A dialog whose sessions are hosted and queried on `port`.
    StartGameDialog& openDialog(uint16_t port = 0) {
        DialogServices services{[this](std::string_view caption, std::string_view text) {
                                    messages.push_back({std::string(caption), std::string(text)});
                                },
                                [] { return true; }, port};
        dialog = std::make_unique<StartGameDialog>(DialogMetrics{6, 13}, std::move(services));
        dialog->open();
        return *dialog;
    }
    // Presses and releases at the centre of the rectangle. Both halves are needed because a button
    // acts on release, and only if the release is still on it.
    void click(const DialogRect& r, int clicks = 1) {
        int x = r.x + r.width / 2, y = r.y + r.height / 2;
        dialog->mouseDown(x, y, clicks);
        dialog->mouseUp(x, y);
    }
    // Polls until the games list holds a game named `name`.
    bool awaitGame(const std::string& name) {
        // Ten seconds is only the upper bound for a slow machine; the loop returns as soon as the
        // game is listed. The steady clock keeps changes of the system time out of the wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto nextQuery = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < deadline) {
            dialog->poll();
            // Looks at games() and not gameRows(), since the rows can also hold the "<no games
            // found>" placeholder.
            for (const FoundSession& game : dialog->games())
                if (game.name == name) return true;
            if (std::chrono::steady_clock::now() > nextQuery) {  // a lost datagram is asked for again
                dialog->tick();
                nextQuery += std::chrono::milliseconds(500);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::unique_ptr<StartGameDialog> dialog;
    std::vector<Message> messages;
};

TEST_F(StartGameDialogTest, ChoosingTheConnectionEnablesTheFieldsAndNoConnectionResets) {
    StartGameDialog& d = openDialog();
    ASSERT_EQ(d.connections(), (std::vector<std::string>{"<no connection>", std::string(kTcpIpConnection)}));
    EXPECT_FALSE(d.nameEnabled() || d.createEnabled() || d.gamesEnabled());
    EXPECT_TRUE(d.gameRows().empty());
    d.createGame();  // no connection: nothing happens
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(messages.empty());

    // The drop-down opens on a click and takes the second row.
    click(d.layout().connection);
    ASSERT_TRUE(d.connectionDropped());
    const DialogRect& list = d.layout().connectionList;
    // The list has a 1-pixel border and the rows follow it, so row 1 starts at list.y + 1 +
    // rowHeight. With a row height of 13 that is 14 pixels down, and the click lands 20 pixels
    // down.
    click({list.x, list.y + 1 + d.layout().rowHeight, list.width, d.layout().rowHeight});
    EXPECT_FALSE(d.connectionDropped());
    EXPECT_EQ(d.connection(), 1);
    EXPECT_TRUE(d.nameEnabled() && d.createEnabled() && d.gamesEnabled() && d.timerRunning());
    EXPECT_EQ(d.gameRows(), (std::vector<std::string>{"<no games found>"}));

    click(d.layout().name);
    d.text("Fjord ");
    // Input arrives as UTF-8 and the name is kept as Latin-1: the two bytes C3 A9 become the
    // single byte E9, the three bytes of the euro sign vanish, and the "!" after them still gets
    // in.
    d.text("\xC3\xA9\xE2\x82\xAC!");  // é is Latin-1, the euro sign is not
    EXPECT_EQ(d.name(), "Fjord \xE9!");
    // Backspace takes the "!" at the end, Home moves to the front, and Delete takes the "F" there.
    d.key(DialogKey::Backspace);
    d.key(DialogKey::Home);
    d.key(DialogKey::Delete);
    EXPECT_EQ(d.name(), "jord \xE9");

    d.key(DialogKey::Tab, true);  // back to the drop-down
    // Moving the selection with the closed drop-down focused takes effect at once, with no Enter
    // to confirm it.
    d.key(DialogKey::Up);         // selects "<no connection>": reset
    EXPECT_EQ(d.connection(), 0);
    EXPECT_FALSE(d.nameEnabled() || d.createEnabled() || d.gamesEnabled() || d.hasConnection());
    EXPECT_EQ(d.name(), "");
    EXPECT_TRUE(d.gameRows().empty());
    d.text("ignored");
    EXPECT_EQ(d.name(), "");
}

TEST_F(StartGameDialogTest, CreateAsksForANameThenHostsTheGame) {
    StartGameDialog& d = openDialog();
    d.chooseConnection(1);
    // An empty name gives a message and leaves the dialog open, so the same dialog can go on to
    // succeed below.
    click(d.layout().create);
    EXPECT_EQ(messages, (std::vector<Message>{{"DirectPlay Request", "Please enter a name for the new game"}}));
    EXPECT_FALSE(d.ended());

    click(d.layout().name);
    d.text("harbour");
    d.key(DialogKey::Enter);
    ASSERT_TRUE(d.ended());
    // The result tells how the dialog ended: 2 for a created game, 1 for a joined one, 0 for
    // cancelling.
    EXPECT_EQ(d.result(), 2);
    EXPECT_FALSE(d.timerRunning());
    std::unique_ptr<Session> session = d.takeSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->isHost());
}

TEST_F(StartGameDialogTest, ACreateThatFailsSaysSoAndKeepsTheDialogOpen) {
    // Hosting on port 0 lets the system pick a free port, which port() then reports. The session
    // has to stay alive through the test, or the port would be free again and the create would
    // succeed.
    auto taken = Session::host("pier", 0);  // holds the port the dialog hosts on
    ASSERT_TRUE(taken);
    StartGameDialog& d = openDialog(taken->port());
    d.chooseConnection(1);
    d.setName("pier 2");
    d.createGame();
    EXPECT_EQ(messages, (std::vector<Message>{{"DirPlay Error", "Unable to create new game"}}));
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(d.createEnabled());
}

TEST_F(StartGameDialogTest, AGameFoundIsListedAndJoinedByDoubleClick) {
    auto host = Session::host("lighthouse", 0);
    ASSERT_TRUE(host);
    StartGameDialog& d = openDialog(host->port());
    d.chooseConnection(1);
    ASSERT_TRUE(awaitGame("lighthouse"));
    EXPECT_EQ(d.gameRows(), (std::vector<std::string>{"lighthouse"}));

    // A refresh keeps what answered the last query in the list, and the selection with it.
    const DialogRect& games = d.layout().games;
    // Leaves out 2 pixels of border on each side, so that clicks land on the first row itself.
    DialogRect firstRow{games.x + 2, games.y + 2, games.width - 4, d.layout().rowHeight};
    click(firstRow);
    EXPECT_EQ(d.selectedGame(), 0);
    d.tick();
    EXPECT_EQ(d.gameRows(), (std::vector<std::string>{"lighthouse"}));
    EXPECT_EQ(d.selectedGame(), 0);

    // A double-click joins on the press already, so no mouseUp follows.
    d.mouseDown(firstRow.x + 5, firstRow.y + 3, 2);
    ASSERT_TRUE(d.ended());
    EXPECT_EQ(d.result(), 1);
    std::unique_ptr<Session> session = d.takeSession();
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->isHost());
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartGameDialogTest, AGameThatEndedLeavesTheListAndCannotBeJoined) {
    auto host = Session::host("ferry", 0);
    ASSERT_TRUE(host);
    StartGameDialog& d = openDialog(host->port());
    d.chooseConnection(1);
    ASSERT_TRUE(awaitGame("ferry"));
    d.selectGame(0);
    host.reset();
    // Two ticks are needed: each shows what answered the previous query and then asks again. The
    // first may still list the ferry; only the second reports on a query sent after the host was
    // gone.
    d.tick();  // shows the answers to the query before
    d.poll();
    d.tick();  // nobody answered since
    EXPECT_EQ(d.gameRows(), (std::vector<std::string>{"<no games found>"}));
    EXPECT_EQ(d.selectedGame(), -1);
    // The placeholder occupies the first row on screen but is no game, so it must not be taken for
    // index 0.
    d.mouseDown(d.layout().games.x + 5, d.layout().games.y + 4, 2);  // double-click on the placeholder
    EXPECT_FALSE(d.ended());
}

TEST_F(StartGameDialogTest, CancelEndsWithNothing) {
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    // The actions capture the fixture and not a dialog, so each one works on the dialog opened for
    // its own round.
    const Way ways[] = {
        {"Cancel button", [this] { click(dialog->layout().cancel); }},
        {"close box", [this] { click(dialog->layout().closeBox); }},
        {"Escape", [this] { dialog->key(DialogKey::Escape); }},
        {"Tab to Cancel, Space",
         [this] {
             for (int i = 0; i < 3; ++i) dialog->key(DialogKey::Tab);  // name, create, cancel
             dialog->key(DialogKey::Space);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StartGameDialog& d = openDialog();
        // Connects first, so that cancelling has a running timer and an open connection to shut
        // down.
        d.chooseConnection(1);
        way.act();
        ASSERT_TRUE(d.ended());
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(d.takeSession());
        EXPECT_FALSE(d.timerRunning());
        EXPECT_FALSE(d.hasConnection());
    }

    // A press on Cancel released away from it does nothing.
    StartGameDialog& d = openDialog();
    const DialogRect& cancel = d.layout().cancel;
    d.mouseDown(cancel.x + 2, cancel.y + 2, 1);
    EXPECT_EQ(d.pressed(), DialogControl::Cancel);
    d.mouseUp(cancel.x - 20, cancel.y + 2);
    EXPECT_FALSE(d.ended());
}

}  // namespace
}  // namespace vexil::multiplay
