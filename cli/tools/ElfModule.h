// Converts a 32-bit x86 ELF relocatable object into a module image.
#pragma once

#include <cstdint>
#include <span>

#include "cli/tools/ModuleBuildError.h"
#include "host/ModuleImage.h"

namespace vexil {

// The object is expected to come from
//
//   gcc -m32 -ffreestanding -fno-pic -mpreferred-stack-boundary=2 -fno-asynchronous-unwind-tables
//       -fno-stack-protector -c
//
// and to define the global function __MAIN, the program entry. Its allocated sections
// (.text*, .data*, .rodata*, .bss*, COMMON symbols) become one code block with __MAIN at
// offset 0; .eh_frame, notes, comments, groups and debug sections are dropped together
// with their relocations. Section alignments are honoured relative to the block start,
// so the block must be loaded at an address aligned at least as strictly (at most 4096).
//
// References to undefined symbols become fix-ups naming them; references between parts
// of the block are resolved, or, for absolute ones, become fix-ups against a module
// symbol ".sec.<section index>" naming the start of the target section. Every global
// symbol defined in the block is exported under its own name.
//
// Throws ModuleBuildError for malformed input and for anything the image cannot express
// (position-independent code, thread-local storage, RELA relocations, ...).
ModuleImage moduleFromElfObject(std::span<const uint8_t> elfFile);

}  // namespace vexil
