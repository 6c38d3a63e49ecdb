/*
 * Binds the text commands, and the two clock texts, to the names and signatures under which
 * programs call them. The module is a single object that lives in a function-local static and is
 * built on first use.
 */
#include "basic/ClockTexts.h"
#include "basic/StringCommands.h"
#include "host/RuntimeModule.h"

namespace vexil {
namespace {

class StringModule final : public RuntimeModule {
public:
    const char* name() const override { return "string"; }
    // In a signature, the leading mark is the result type and each later mark starts a parameter:
    // $ for a string, % for an integer.
    void link(Registrar& r) override {
        r.function<&String>("$String$string%repeat");
        r.function<&Left>("$Left$string%count");
        r.function<&Right>("$Right$string%count");
        r.function<&Replace>("$Replace$string$from$to");
        r.function<&Instr>("%Instr$string$find%from=1");
        // The default count of -1 skips the cut in Mid, so the rest of the text is kept.
        r.function<&Mid>("$Mid$string%start%count=-1");
        r.function<&Upper>("$Upper$string");
        r.function<&Lower>("$Lower$string");
        r.function<&Trim>("$Trim$string");
        r.function<&LSet>("$LSet$string%size");
        r.function<&RSet>("$RSet$string%size");
        r.function<&Chr>("$Chr%ascii");
        r.function<&Asc>("%Asc$string");
        r.function<&Len>("%Len$string");
        r.function<&Hex>("$Hex%value");
        r.function<&Bin>("$Bin%value");
        r.function<&CurrentDate>("$CurrentDate");
        r.function<&CurrentTime>("$CurrentTime");
    }
};

}  // namespace

RuntimeModule& stringModule() {
    static StringModule module;
    return module;
}

}  // namespace vexil
