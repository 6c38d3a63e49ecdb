// The multiplay module's state: the running session, the players this program knows, the
// join queue, the current message and the growing send and receive buffers.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/multiplay/Session.h"

namespace vexil::multiplay {

constexpr int32_t kJoinedType = 100, kLeftType = 101, kHostType = 102, kLostType = 200;
constexpr size_t kInitialBufferBytes = 1024;

struct NetPlayer {
    int32_t id;
    std::string name;
    bool remote;
};

struct NetMessage {
    int32_t type = 0;
    int32_t from = -1;
    int32_t to = 0;
    std::string data;
};

class NetGame {
public:
    void reset();  // module create: no game, 1024-byte buffers
    void free();   // module destroy: the game closed, buffers freed

    bool started() const { return session_ != nullptr; }
    // The game start step after a start command produced `result` (and a session for 1 and 2).
    int32_t start(int32_t result, std::unique_ptr<Session> session);
    void stop();

    int32_t createPlayer(const std::string& name);
    void deletePlayer(int32_t id);
    const NetPlayer* find(int32_t id);

    bool send(int32_t type, std::string_view text, int32_t from, int32_t to, bool reliable);
    bool receive();
    const NetMessage& message() const { return message_; }

    size_t sendBufferSize() const { return sendBuffer_.size(); }
    size_t receiveBufferSize() const { return receiveBuffer_.size(); }

private:
    // Adds every session player not yet known as a remote player and queues it.
    void enumeratePlayers();
    void addPlayer(int32_t id, std::string name, bool remote);
    void forget(int32_t id);
    // Handles one session event, setting the current message when it is one for the program.
    void take(SessionEvent& event);

    std::unique_ptr<Session> session_;
    bool host_ = false;
    std::vector<NetPlayer> players_;
    std::unordered_map<int32_t, size_t> index_;
    bool indexStale_ = false;
    std::deque<int32_t> joinQueue_;
    NetMessage message_;
    std::vector<uint8_t> receiveBuffer_, sendBuffer_;
};

}  // namespace vexil::multiplay
