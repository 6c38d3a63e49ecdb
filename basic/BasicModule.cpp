#include "basic/BasicStrings.h"
#include "basic/NumericHelpers.h"
#include "basic/Strings.h"
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

class BasicModule final : public RuntimeModule {
public:
    const char* name() const override { return "basic"; }
    bool create() override {
        strings::reset();
        return true;
    }
    void link(Registrar& r) override {
        r.function<&vxStrLoad>("_vxStrLoad");
        r.function<&vxStrRelease>("_vxStrRelease");
        r.function<&vxStrStore>("_vxStrStore");
        r.function<&vxStrCompare>("_vxStrCompare");
        r.function<&vxStrConcat>("_vxStrConcat");
        r.function<&vxStrToInt>("_vxStrToInt");
        r.function<&vxStrFromInt>("_vxStrFromInt");
        r.function<&vxStrToFloat>("_vxStrToFloat");
        r.function<&vxStrFromFloat>("_vxStrFromFloat");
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
