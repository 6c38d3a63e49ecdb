/*
 * Fixes the module order; registerAll links in this order, so moving an entry also moves its
 * symbols in the table.
 */
#include "host/RuntimeModule.h"

namespace vexil {

std::array<RuntimeModule*, kModuleCount> runtimeModules() {
    return {&basicModule(),   &mathModule(),       &stringModule(),    &streamModule(),
            &socketsModule(), &filesystemModule(), &bankModule(),      &graphicsModule(),
            &inputModule(),   &audioModule(),      &multiplayModule(), &vexil3dModule()};
}

}  // namespace vexil
