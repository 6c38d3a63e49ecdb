// The command reference as `vexil help` prints it: made from docs/commands/*.md at build time
// (scripts/command-reference), so the installed command needs no docs folder.
#pragma once

#include <cstddef>

namespace vexil {

// One page of the reference: a group of commands.
struct ReferenceGroup {
    const char* name;  // as `vexil help NAME` takes it, e.g. "entities"
    const char* title;
    size_t commandCount;
    const char* text;  // the title, the introduction and the signatures of its commands
};

// One command's entry.
struct ReferenceEntry {
    const char* name;  // the command's name as registered, e.g. "LoadImage"
    const char* group;
    const char* text;
};

extern const ReferenceGroup kReferenceGroups[];
extern const size_t kReferenceGroupCount;
extern const ReferenceEntry kReferenceEntries[];
extern const size_t kReferenceEntryCount;

}  // namespace vexil
