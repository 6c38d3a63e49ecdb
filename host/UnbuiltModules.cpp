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

VEXIL_UNBUILT_MODULE(vexil3dModule, "vexil3d")

}  // namespace vexil
