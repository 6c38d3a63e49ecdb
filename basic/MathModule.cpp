/*
 * Registers the math commands under their linkable names and resets the shared random generator
 * when the module is created.
 */
#include "basic/MathCommands.h"
#include "basic/RandomGenerator.h"
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

class MathModule final : public RuntimeModule {
public:
    const char* name() const override { return "math"; }
    bool create() override {
        randomGenerator().reset();
        return true;
    }
    void link(Registrar& r) override {
        // The marks must agree with the C++ signature: # stands for a float and % for a 32-bit
        // integer, first for the result and then for each parameter in order. SeedRnd returns
        // nothing and so has no mark in front.
        r.function<&Sin>("#Sin#degrees");
        r.function<&Cos>("#Cos#degrees");
        r.function<&Tan>("#Tan#degrees");
        r.function<&ASin>("#ASin#float");
        r.function<&ACos>("#ACos#float");
        r.function<&ATan>("#ATan#float");
        r.function<&ATan2>("#ATan2#floata#floatb");
        r.function<&Sqr>("#Sqr#float");
        r.function<&Floor>("#Floor#float");
        r.function<&Ceil>("#Ceil#float");
        r.function<&Exp>("#Exp#float");
        r.function<&Log>("#Log#float");
        r.function<&Log10>("#Log10#float");
        r.function<&Rnd>("#Rnd#from#to=0");
        r.function<&Rand>("%Rand%from%to=1");
        r.function<&SeedRnd>("SeedRnd%seed");
    }
};

}  // namespace

RuntimeModule& mathModule() {
    static MathModule module;
    return module;
}

}  // namespace vexil
