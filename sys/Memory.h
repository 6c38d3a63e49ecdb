// How much memory the machine can still give the process.
#pragma once

#include <cstddef>

namespace vexil::sys {

// Throws std::bad_alloc at once when `bytes` more cannot be held: more than the memory the
// system reports available (physical memory that can be reclaimed, plus free swap) or than the
// process's memory control group still allows. Without
// this, a large allocation succeeds on an overcommitting system and the process crawls or is
// killed while the pages are touched. Small sizes are not checked.
void requireMemory(size_t bytes);

}  // namespace vexil::sys
