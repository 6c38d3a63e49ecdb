/*
 * Turns a session's events into the single current message that a program polls for, and packs
 * outgoing messages into bytes. receive() drains the join queue first and then takes session
 * events one by one until one of them sets a message type. The player list is this side's own
 * copy: it is filled from the session's players when a game starts and then kept up to date by
 * events. A session must be running before players are created or messages sent or received.
 */
#include "platform/multiplay/NetGame.h"

#include <algorithm>
#include <cstring>

#include "platform/multiplay/Wire.h"

namespace vexil::multiplay {
namespace {

// A buffer too small for `needed` bytes is replaced by one of 1.5 times that size.
void ensureRoom(std::vector<uint8_t>& buffer, size_t needed) {
    if (buffer.size() >= needed) return;
    // A need of 2000 bytes gives a buffer of 3000, which spares a new allocation for each slightly
    // longer message. The old contents are lost, so callers fill the buffer after this call.
    std::vector<uint8_t>(needed * 3 / 2).swap(buffer);
}

int32_t readInt(const uint8_t* bytes) {
    uint32_t value;
    // Copying avoids an unaligned read through a cast pointer.
    std::memcpy(&value, bytes, 4);
    return int32_t(value);
}

void writeInt(uint8_t* bytes, int32_t value) { std::memcpy(bytes, &value, 4); }

}  // namespace

void NetGame::reset() {
    free();
    receiveBuffer_.resize(kInitialBufferBytes);
    sendBuffer_.resize(kInitialBufferBytes);
}

void NetGame::free() {
    stop();
    message_ = {};
    std::vector<uint8_t>().swap(receiveBuffer_);
    // Swapping with an empty temporary releases the memory, which clear() would keep as capacity.
    std::vector<uint8_t>().swap(sendBuffer_);
}

int32_t NetGame::start(int32_t result, std::unique_ptr<Session> session) {
    players_.clear();
    index_.clear();
    joinQueue_.clear();
    if (result != 1 && result != 2) return 0;
    session_ = std::move(session);
    // Players who were in the session before this program are queued here, so the program hears of
    // them as joins through receive().
    enumeratePlayers();
    host_ = result == 2;
    return result;
}

void NetGame::stop() {
    // Destroying the session stops its network thread. The current message is left alone and stays
    // readable after the game has stopped.
    session_.reset();
    host_ = false;
    players_.clear();
    index_.clear();
    joinQueue_.clear();
}

void NetGame::enumeratePlayers() {
    for (const SessionPlayer& player : session_->players()) {
        int32_t id = int32_t(player.id);
        // The session's list includes this program's own players and those already taken from
        // events; neither may be queued as a join again.
        if (find(id)) continue;
        addPlayer(id, player.name, true);
        joinQueue_.push_back(id);
    }
}

void NetGame::addPlayer(int32_t id, std::string name, bool remote) {
    // The size before the push is the position that the new player will get.
    index_[id] = players_.size();
    players_.push_back({id, std::move(name), remote});
}

void NetGame::forget(int32_t id) {
    std::erase_if(players_, [id](const NetPlayer& p) { return p.id == id; });
    // A player who leaves before the join was reported is no longer announced as joined.
    std::erase(joinQueue_, id);
    // Erasing moves later players down, so their stored positions are wrong until find() rebuilds
    // the index.
    indexStale_ = true;
}

// The pointer leads into the player vector and holds only until a player is added or removed.
const NetPlayer* NetGame::find(int32_t id) {
    if (indexStale_) {
        index_.clear();
        for (size_t i = 0; i < players_.size(); ++i) index_[players_[i].id] = i;
        indexStale_ = false;
    }
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &players_[it->second];
}

int32_t NetGame::createPlayer(const std::string& name) {
    uint32_t id = session_->createPlayer(name);
    if (id == 0) return 0;
    addPlayer(int32_t(id), name, false);
    // With the first known player, the session is read again for others whose creation events are
    // still waiting. Those events are ignored later because the ids are known by then.
    if (players_.size() == 1) enumeratePlayers();
    return int32_t(id);
}

void NetGame::deletePlayer(int32_t id) {
    if (!find(id)) return;
    session_->destroyPlayer(uint32_t(id));
    forget(id);
}

bool NetGame::send(int32_t type, std::string_view text, int32_t from, int32_t to, bool reliable) {
    size_t length = kPlayerHeaderBytes + text.size();
    ensureRoom(sendBuffer_, length);
    // Layout: sender at byte 0, receiver at byte 4, type at byte 8, text after the header. take()
    // reads the same positions.
    writeInt(sendBuffer_.data(), from);
    writeInt(sendBuffer_.data() + 4, to);
    // Only the low byte travels, so a type of 300 is sent as 44.
    sendBuffer_[8] = uint8_t(type);
    std::memcpy(sendBuffer_.data() + kPlayerHeaderBytes, text.data(), text.size());
    return session_->send({sendBuffer_.data(), length}, reliable);
}

bool NetGame::receive() {
    message_ = {};
    while (true) {
        if (message_.type != 0) return true;
        // Queued joins come before new events, so a player's join is reported before messages that
        // are still waiting in the session.
        if (!joinQueue_.empty()) {
            message_.from = joinQueue_.front();
            message_.type = kJoinedType;
            joinQueue_.pop_front();
            return true;
        }
        SessionEvent event;
        if (!session_->nextEvent(event)) return false;
        take(event);
    }
}

void NetGame::take(SessionEvent& event) {
    int32_t id = int32_t(event.player);
    switch (event.kind) {
        case SessionEvent::Kind::Message: {
            ensureRoom(receiveBuffer_, event.message.size());
            std::copy(event.message.begin(), event.message.end(), receiveBuffer_.begin());
            const uint8_t* bytes = receiveBuffer_.data();
            int32_t from = readInt(bytes);
            const NetPlayer* sender = find(from);
            if (sender && !sender->remote) return;  // the program's own players' messages
            message_.from = from;
            message_.to = readInt(bytes + 4);
            // The byte is read as signed: a type sent as 200 arrives as -56, so a player's message
            // cannot look like kLostType.
            message_.type = int8_t(bytes[8]);
            message_.data.assign(reinterpret_cast<const char*>(bytes) + kPlayerHeaderBytes,
                                 event.message.size() - kPlayerHeaderBytes);
            return;
        }
        case SessionEvent::Kind::PlayerCreated:
            // A player already found by enumeratePlayers() gets no second join message.
            if (!find(id)) {
                addPlayer(id, std::move(event.name), true);
                joinQueue_.push_back(id);
            }
            return;
        case SessionEvent::Kind::PlayerDestroyed:
            if (find(id)) {
                forget(id);
                message_.from = id;
                message_.type = kLeftType;
            }
            return;
        case SessionEvent::Kind::SessionLost: message_.type = kLostType; return;
        case SessionEvent::Kind::HostChanged:
            // Set at the start for the program that created the game, so only a program that takes
            // over the role is told, and only once.
            if (!host_) {
                host_ = true;
                message_.type = kHostType;
            }
            return;
    }
}

}  // namespace vexil::multiplay
