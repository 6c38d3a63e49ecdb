/*
 * Merges the command tables into one lookup by signature text, then walks groupOrder() and links
 * each entry it finds. The sequence in which tables are passed therefore does not affect
 * registration.
 */
#include "engine3d/commands/CommandTable.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace vexil::engine3d {

void linkInGroupOrder(Registrar& r, std::initializer_list<std::span<const CommandLink>> tables) {
    std::unordered_map<std::string_view, const CommandLink*> byText;
    for (std::span<const CommandLink> table : tables) {
        for (const CommandLink& entry : table) {
            if (!byText.emplace(entry.signature.text, &entry).second)
                throw std::logic_error(std::string("command linked twice: ") + entry.signature.text);
        }
    }
    size_t linked = 0;
    for (std::string_view text : groupOrder()) {
        auto found = byText.find(text);
        if (found == byText.end()) continue;
        found->second->link(r, found->second->signature);
        ++linked;
    }
    // A shortfall means some entry was not reached, so a second scan finds its name for the error.
    // The commands found have already been linked by then.
    if (linked != byText.size()) {
        for (const auto& [text, entry] : byText) {
            bool known = false;
            for (std::string_view ordered : groupOrder()) known = known || ordered == text;
            if (!known) throw std::logic_error(std::string("command not in the group's order: ") + std::string(text));
        }
    }
}

}  // namespace vexil::engine3d
