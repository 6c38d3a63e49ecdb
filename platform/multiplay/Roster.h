// Who owns which player in a session. A node (one program in the session) owns the players
// it created; a player id carries its node in the high 16 bits, so no node can mint ids for
// another, and a node may only speak for players it owns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexil::multiplay {

constexpr uint32_t kMaxNode = 0x7FFF;  // keeps every player id positive
constexpr uint32_t kMaxSerial = 0xFFFF;

constexpr uint32_t makePlayerId(uint32_t node, uint32_t serial) { return node << 16 | serial; }
constexpr uint32_t nodeOfPlayer(uint32_t id) { return id >> 16; }
constexpr bool isValidNode(uint32_t node) { return node >= 1 && node <= kMaxNode; }

struct RosterPlayer {
    uint32_t id;
    std::string name;
};

class Roster {
public:
    explicit Roster(uint32_t selfNode = 0) : self_(selfNode) {}
    void setSelf(uint32_t node) { self_ = node; }
    uint32_t self() const { return self_; }

    // Adds a player announced by `owner`; false (and nothing added) for an id that `owner`
    // could not have created or that is already known.
    bool add(uint32_t owner, uint32_t id, std::string name);
    // Removes a player of `owner`; false when it is not one.
    bool remove(uint32_t owner, uint32_t id);
    // Removes every player of `owner`, returning their ids in the order they were known.
    std::vector<uint32_t> removeOwnedBy(uint32_t owner);

    bool isKnown(uint32_t id) const;
    bool isLocal(uint32_t id) const { return nodeOfPlayer(id) == self_ && isKnown(id); }
    const std::vector<RosterPlayer>& players() const { return players_; }
    std::vector<RosterPlayer> ownedBy(uint32_t owner) const;

    // A player message that `sender` passed on: its sender must be a known player of that
    // node, its receiver all players (0) or a player of this node.
    bool mayDeliver(uint32_t sender, uint32_t from, uint32_t to) const;

private:
    uint32_t self_;
    std::vector<RosterPlayer> players_;
};

}  // namespace vexil::multiplay
