// The multiplay commands: start, join and leave games, local players, typed messages.
#include <string>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "platform/multiplay/NetGame.h"
#include "platform/multiplay/NetGameDialog.h"

namespace vexil {
namespace {

using multiplay::NetGame;

// The one game behind these commands. The module's create() resets it and destroy() frees it; in
// between, the commands share its session, player list and current message.
NetGame game;

// The pump for session waits and the dialog, which stop when it gives false: ending the
// program ends them first.
bool pump() {
    pumpOrEnd();
    return true;
}

void requireNotStarted() {
    if (game.started()) runtimeError("Multiplayer game already started");
}

// NetGame uses its session pointer without a test in createPlayer, send and receive, so the
// commands that lead there call this first.
void requireStarted() {
    if (!game.started()) runtimeError("Multiplayer game not started");
}

int32_t StartNetGame() {
    requireNotStarted();
    pumpOrEnd();
    multiplay::NetGameChoice choice = multiplay::runNetGameDialog(pump);
    AppWindow::postRequest(AppRequest::Resume);
    pumpOrEnd();
    // A cancelled dialog hands over result 0, for which start() returns 0 and keeps no session, so
    // started() stays false.
    return game.start(choice.result, std::move(choice.session));
}

int32_t HostNetGame(vxStr* gameName) {
    std::string name = takeText(gameName);
    requireNotStarted();
    auto session = multiplay::Session::host(name, multiplay::sessionPort());
    // Result 2 makes start() mark this program as host, while JoinNetGame passes 1. A null session
    // must go with 0, since start() reads the players through the session for 1 and 2.
    int32_t result = session ? 2 : 0;
    return game.start(result, std::move(session));
}

int32_t JoinNetGame(vxStr* gameName, vxStr* ipAddress) {
    std::string name = takeText(gameName), address = takeText(ipAddress);
    requireNotStarted();
    // This call blocks until the join succeeds, fails or times out, running the pump meanwhile.
    auto session = multiplay::Session::join(name, address, multiplay::sessionPort(), pump);
    int32_t result = session ? 1 : 0;
    return game.start(result, std::move(session));
}

// Needs no started game: stop() on an idle one only clears lists that are already empty.
void StopNetGame() { game.stop(); }

int32_t CreateNetPlayer(vxStr* name) {
    std::string text = takeText(name);
    requireStarted();
    return game.createPlayer(text);
}

void DeleteNetPlayer(int32_t player) {
    requireStarted();
    game.deletePlayer(player);
}

vxStr* NetPlayerName(int32_t player) {
    // Player 0 is the receiver that stands for everyone in a message, so it has a name without
    // being in the player list.
    if (player == 0) return strings::create("<all>");
    const multiplay::NetPlayer* known = game.find(player);
    return strings::create(known ? std::string_view(known->name) : std::string_view("<unknown>"));
}

int32_t NetPlayerLocal(int32_t player) {
    const multiplay::NetPlayer* known = game.find(player);
    // An id that is not known also gives 0, so 0 alone does not prove that the player is remote.
    return known && !known->remote ? 1 : 0;
}

int32_t SendNetMsg(int32_t type, vxStr* msg, int32_t fromPlayer, int32_t toPlayer, int32_t reliable) {
    std::string text = takeText(msg);
    requireStarted();
    return game.send(type, text, fromPlayer, toPlayer, reliable != 0) ? 1 : 0;
}

int32_t RecvNetMsg() {
    requireStarted();
    // A successful receive replaces the current message, which the four functions below read. They
    // keep giving the same values until the next receive.
    return game.receive() ? 1 : 0;
}

int32_t NetMsgType() { return game.message().type; }
int32_t NetMsgFrom() { return game.message().from; }
int32_t NetMsgTo() { return game.message().to; }
vxStr* NetMsgData() { return strings::create(game.message().data); }

class MultiplayModule final : public RuntimeModule {
public:
    const char* name() const override { return "multiplay"; }
    bool create() override {
        game.reset();
        return true;
    }
    void link(Registrar& r) override {
        r.function<&StartNetGame>("%StartNetGame");
        r.function<&HostNetGame>("%HostNetGame$game_name");
        r.function<&JoinNetGame>("%JoinNetGame$game_name$ip_address");
        r.function<&StopNetGame>("StopNetGame");
        r.function<&CreateNetPlayer>("%CreateNetPlayer$name");
        r.function<&DeleteNetPlayer>("DeleteNetPlayer%player");
        r.function<&NetPlayerName>("$NetPlayerName%player");
        r.function<&NetPlayerLocal>("%NetPlayerLocal%player");
        // Without the optional arguments a message goes to player 0, meaning everyone, and is sent
        // reliably.
        r.function<&SendNetMsg>("%SendNetMsg%type$msg%from_player%to_player=0%reliable=1");
        r.function<&RecvNetMsg>("%RecvNetMsg");
        r.function<&NetMsgType>("%NetMsgType");
        r.function<&NetMsgFrom>("%NetMsgFrom");
        r.function<&NetMsgTo>("%NetMsgTo");
        r.function<&NetMsgData>("$NetMsgData");
    }
    // Closing the game here also ends the session's network thread while the module is being
    // destroyed.
    void destroy() override { game.free(); }
};

}  // namespace

RuntimeModule& multiplayModule() {
    static MultiplayModule module;
    return module;
}

}  // namespace vexil
