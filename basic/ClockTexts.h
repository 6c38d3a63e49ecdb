// The local date and time as texts: "07 Mar 2024" and "09:05:01", whatever the process locale.
#pragma once

#include "basic/Strings.h"

namespace vexil {

vxStr* CurrentDate();
vxStr* CurrentTime();

}  // namespace vexil
