// `vexil help [NAME]`: the command reference in the terminal.
#pragma once

namespace vexil {

// vexil help: the groups; vexil help GROUP: its commands; vexil help COMMAND: its entry.
// Names ignore letter case. Exits 1 for a name that is neither.
int commandHelp(int argc, char** argv);

}  // namespace vexil
