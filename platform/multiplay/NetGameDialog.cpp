#include "platform/multiplay/NetGameDialog.h"

#include <cstdlib>
#include <string>

#include "platform/multiplay/Discovery.h"

namespace vexil::multiplay {
namespace {

constexpr int kDiscoveryTimeoutMs = 5000;

}  // namespace

NetGameChoice runNetGameDialog(const Pump& pump) {
    const char* script = std::getenv("VEXIL_NETGAME");
    return scriptedNetGame(script ? script : "", pump);
}

NetGameChoice scriptedNetGame(std::string_view script, const Pump& pump) {
    NetGameChoice choice;
    if (script.starts_with("host:")) {
        choice.session = Session::host(std::string(script.substr(5)), sessionPort());
        if (choice.session) choice.result = 2;
    } else if (script.starts_with("join:")) {
        std::string_view target = script.substr(5);
        size_t at = target.rfind('@');
        if (at != std::string_view::npos) {
            choice.session = Session::join(std::string(target.substr(0, at)), std::string(target.substr(at + 1)),
                                           sessionPort(), pump);
        } else {
            std::string name(target);
            for (const FoundSession& found : findSessions(sessionPort(), kDiscoveryTimeoutMs, pump, name)) {
                if (found.name != name) continue;
                choice.session = Session::join(name, found.address, found.port, pump);
                break;
            }
        }
        if (choice.session) choice.result = 1;
    }
    return choice;
}

}  // namespace vexil::multiplay
