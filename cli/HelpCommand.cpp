/*
 * Looks the wanted name up in the built-in reference tables and prints the text stored there.
 * Commands are searched before groups, so a name that is both shows the command's entry. Without a
 * name the groups are listed; a name that matches nothing goes to standard error, with near
 * matches when there are some.
 */
#include "cli/HelpCommand.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/CommandReference.h"

namespace vexil {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char may hold.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

void printGroups() {
    std::cout << "The commands of Vexil Basic, group by group:\n\n";
    for (size_t i = 0; i < kReferenceGroupCount; ++i) {
        const ReferenceGroup& group = kReferenceGroups[i];
        std::string name = group.name;
        // Pads short names to 13 columns; max keeps resize from cutting a longer one.
        name.resize(std::max<size_t>(name.size(), 13), ' ');
        std::cout << "  " << name << " " << group.title << " (" << group.commandCount << ")\n";
    }
    std::cout << "\nvexil help GROUP lists a group's commands, vexil help NAME prints one command's entry\n"
                 "(names ignore letter case); man vexil-commands has them all, vexil --help the vexil command.\n";
}

// Commands whose name contains `text`, for a name that matched nothing.
void printNear(const std::string& text) {
    std::string found;
    for (size_t i = 0; i < kReferenceEntryCount; ++i)
        if (lowerCase(kReferenceEntries[i].name).find(text) != std::string::npos)
            found += std::string(found.empty() ? "" : ", ") + kReferenceEntries[i].name;
    if (!found.empty()) std::cerr << "commands with that in their name: " << found << "\n";
}

}  // namespace

int commandHelp(int argc, char** argv) {
    if (argc < 3) {
        printGroups();
        return 0;
    }
    if (argc > 3) {
        std::cerr << "usage: vexil help [COMMAND | GROUP]\n";
        return 2;
    }
    const std::string wanted = lowerCase(argv[2]);
    for (size_t i = 0; i < kReferenceEntryCount; ++i) {
        if (lowerCase(kReferenceEntries[i].name) != wanted) continue;
        std::cout << kReferenceEntries[i].text;
        return 0;
    }
    for (size_t i = 0; i < kReferenceGroupCount; ++i) {
        // The table's name is compared as stored, so group names must be in lower case there to be
        // found.
        if (kReferenceGroups[i].name != wanted) continue;
        std::cout << kReferenceGroups[i].text;
        return 0;
    }
    std::cerr << "vexil help: no command or group named " << argv[2] << " (vexil help lists the groups)\n";
    // One or two letters would match too many commands to be a useful hint.
    if (wanted.size() >= 3) printNear(wanted);
    return 1;
}

}  // namespace vexil
