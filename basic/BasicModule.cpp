#include "basic/NumericHelpers.h"
#include "basic/Strings.h"
#include "host/Runtime.h"
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

void vxStrRelease(uint32_t reference) {
    if (reference) strings::release(strings::fromReference(reference));
}

vxStr* vxStrConst(guest::GuestPointer text) { return strings::create(runtime::memory().readCString(text.address)); }

class BasicModule final : public RuntimeModule {
public:
    const char* name() const override { return "basic"; }
    void link(Registrar& r) override {
        r.function<&vxStrRelease>("_vxStrRelease");
        r.function<&vxStrConst>("_vxStrConst");
        r.function<&vxAbs>("_vxAbs");
        r.function<&vxSgn>("_vxSgn");
        r.function<&vxMod>("_vxMod");
        r.function<&vxFAbs>("_vxFAbs");
        r.function<&vxFSgn>("_vxFSgn");
        r.function<&vxFMod>("_vxFMod");
        r.function<&vxFPow>("_vxFPow");
    }
    void destroy() override { strings::releaseAll(); }
};

}  // namespace

RuntimeModule& basicModule() {
    static BasicModule module;
    return module;
}

}  // namespace vexil
