// The start dialog of StartNetGame: host a new game or join one in progress. The drawn dialog
// needs fonts and a display; until then the choice comes from VEXIL_NETGAME:
//   host:NAME            host a new game named NAME
//   join:NAME            join the game named NAME found on the local network
//   join:NAME@ADDRESS    join the game named NAME at ADDRESS (IPv4 address or host name)
// Unset (or anything else) counts as the user cancelling.
#pragma once

#include <memory>
#include <string_view>

#include "platform/multiplay/Session.h"

namespace vexil::multiplay {

struct NetGameChoice {
    int result = 0;  // 2 created, 1 joined, 0 cancelled or failed
    std::unique_ptr<Session> session;
};

NetGameChoice runNetGameDialog(const Pump& pump);

// The scripted choice `script` (the variable's value) makes.
NetGameChoice scriptedNetGame(std::string_view script, const Pump& pump);

}  // namespace vexil::multiplay
