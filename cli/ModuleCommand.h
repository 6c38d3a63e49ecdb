// `vexil module`: builds a module image from 32-bit ELF objects and archives.
#pragma once

namespace vexil {

// Printed after "usage: " both by commandModule on bad arguments and by main for --help, so the
// text must not carry that word itself.
inline constexpr const char* kModuleUsage = "vexil module [--allow-undefined] INPUT... -o MODULE";
// Shown by `vexil module --help` below the usage line. main adds the closing line break, so the
// last line here has none, and each line is broken by hand to fit a terminal.
inline constexpr const char* kModuleHelp =
    "Builds a module image from 32-bit ELF relocatable objects and archives; the function __MAIN\n"
    "is the entry. Compile with: gcc $(pkg-config --cflags vexil) -c (that is -m32 -ffreestanding\n"
    "-fno-pic -mpreferred-stack-boundary=2 -fno-asynchronous-unwind-tables -fno-stack-protector).\n"
    "Several inputs are combined with the system's linker (ld -r, from binutils), which also takes\n"
    "what the inputs use from archives and adds memcpy, memmove, memset and memcmp and gcc's\n"
    "32-bit libgcc.a (64-bit division: __divdi3, __udivdi3, __moddi3 ...; from gcc-multilib).\n"
    "A name that is then neither defined nor a runtime symbol (see vexil header) is listed and no\n"
    "module is written (exit 1), unless --allow-undefined is given: such a module will not link.";

// argv[1] is "module".
int commandModule(int argc, char** argv);

}  // namespace vexil
