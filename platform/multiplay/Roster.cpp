/*
 * Keeps the players of a session in the order they became known and checks who may act for them.
 * Ownership is not stored: it is read from the high half of the player id and compared with the
 * node that makes the claim.
 */
#include "platform/multiplay/Roster.h"

#include <algorithm>

namespace vexil::multiplay {

bool Roster::add(uint32_t owner, uint32_t id, std::string name) {
    // For owner 2, id 0x20001 is accepted, while 0x30001 belongs to node 3 and 0x20000 has the
    // serial 0, which is never valid.
    if (!isValidNode(owner) || nodeOfPlayer(id) != owner || (id & kMaxSerial) == 0 || isKnown(id)) return false;
    players_.push_back({id, std::move(name)});
    return true;
}

bool Roster::remove(uint32_t owner, uint32_t id) {
    if (nodeOfPlayer(id) != owner) return false;
    auto it = std::find_if(players_.begin(), players_.end(), [id](const RosterPlayer& p) { return p.id == id; });
    if (it == players_.end()) return false;
    players_.erase(it);
    return true;
}

std::vector<uint32_t> Roster::removeOwnedBy(uint32_t owner) {
    std::vector<uint32_t> removed;
    std::erase_if(players_, [&](const RosterPlayer& p) {
        if (nodeOfPlayer(p.id) != owner) return false;
        removed.push_back(p.id);
        return true;
    });
    return removed;
}

bool Roster::isKnown(uint32_t id) const {
    return std::any_of(players_.begin(), players_.end(), [id](const RosterPlayer& p) { return p.id == id; });
}

std::vector<RosterPlayer> Roster::ownedBy(uint32_t owner) const {
    std::vector<RosterPlayer> owned;
    for (const RosterPlayer& p : players_)
        if (nodeOfPlayer(p.id) == owner) owned.push_back(p);
    return owned;
}

bool Roster::mayDeliver(uint32_t sender, uint32_t from, uint32_t to) const {
    // With self 1, node 2 may deliver from 0x20001 to 0x10001 or 0, but not to a player of node 3.
    if (sender == self_ || nodeOfPlayer(from) != sender || !isKnown(from)) return false;
    return to == 0 || isLocal(to);
}

}  // namespace vexil::multiplay
