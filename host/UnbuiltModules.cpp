// Modules whose commands are not built yet: they create, register nothing and destroy nothing.
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

class UnbuiltModule final : public RuntimeModule {
public:
    explicit UnbuiltModule(const char* name) : name_(name) {}
    const char* name() const override { return name_; }

private:
    const char* name_;
};

}  // namespace

#define VEXIL_UNBUILT_MODULE(function, moduleName) \
    RuntimeModule& function() {                    \
        static UnbuiltModule module(moduleName);   \
        return module;                             \
    }

VEXIL_UNBUILT_MODULE(socketsModule, "sockets")
VEXIL_UNBUILT_MODULE(inputModule, "input")
VEXIL_UNBUILT_MODULE(audioModule, "audio")
VEXIL_UNBUILT_MODULE(multiplayModule, "multiplay")
VEXIL_UNBUILT_MODULE(vexil3dModule, "vexil3d")

}  // namespace vexil
