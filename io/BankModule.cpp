// The bank module: its commands in registration order; its end frees every bank.
#include "host/Registrar.h"
#include "host/RuntimeModule.h"
#include "io/BankCommands.h"

namespace vexil {
namespace {

class BankModule final : public RuntimeModule {
public:
    const char* name() const override { return "bank"; }
    // The mark before a name follows the C++ type: % for int32_t, # for float and, in parameters,
    // $ for vxStr*. A command without a leading mark returns void. Marks and parameter order must
    // be kept in step with the function's declaration.
    void link(Registrar& r) override {
        r.function<&CreateBank>("%CreateBank%size=0");
        r.function<&FreeBank>("FreeBank%bank");
        r.function<&BankSize>("%BankSize%bank");
        r.function<&ResizeBank>("ResizeBank%bank%size");
        r.function<&CopyBank>("CopyBank%src_bank%src_offset%dest_bank%dest_offset%count");
        r.function<&PeekByte>("%PeekByte%bank%offset");
        r.function<&PeekShort>("%PeekShort%bank%offset");
        r.function<&PeekInt>("%PeekInt%bank%offset");
        r.function<&PeekFloat>("#PeekFloat%bank%offset");
        r.function<&PokeByte>("PokeByte%bank%offset%value");
        r.function<&PokeShort>("PokeShort%bank%offset%value");
        r.function<&PokeInt>("PokeInt%bank%offset%value");
        r.function<&PokeFloat>("PokeFloat%bank%offset#value");
        // Despite the parameter's name, the handle goes through requireStream, so TCP and UDP
        // streams work here as well as files.
        r.function<&ReadBytes>("%ReadBytes%bank%file%offset%count");
        r.function<&WriteBytes>("%WriteBytes%bank%file%offset%count");
        // The =0 of both banks is the value that CallDLL takes as no bank.
        r.function<&CallDLL>("%CallDLL$dll_name$func_name%in_bank=0%out_bank=0");
    }
    void destroy() override { freeAllBanks(); }
};

}  // namespace

RuntimeModule& bankModule() {
    static BankModule module;
    return module;
}
}  // namespace vexil
