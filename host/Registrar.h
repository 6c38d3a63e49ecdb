// What a module's link step registers its symbols with.
#pragma once

#include <string>

#include "guest/GuestAddress.h"
#include "guest/HostFunction.h"
#include "host/Signature.h"

namespace vexil {

enum class SymbolKind { Command, Internal, Data };

struct Registration {
    const char* text;  // lives for the whole process; identity is the key
    guest::GuestAddr address;
    SymbolKind kind;
    const char* group;
    guest::HostFunction function;  // for functions
};

class Registrar {
public:
    virtual ~Registrar() = default;

    // Registers `Fn` under `signature`. A command's declared parameter and result types must
    // match the function's; a mismatch is a programming error (std::logic_error).
    template <auto Fn>
    void function(Signature signature) {
        addFunction(signature.text, guest::hostFunction<Fn>());
    }

    // Registers a data object of the runtime at a guest address.
    void data(Signature signature, guest::GuestAddr address);

protected:
    virtual void add(const Registration& registration) = 0;
    virtual guest::GuestAddr stubFor(const guest::HostFunction& function) = 0;
    virtual const char* group() const = 0;

private:
    void addFunction(const char* text, const guest::HostFunction& function);
};

// The marks a signature declares, in the HostFunction's form: result mark and argument marks.
std::string declaredArgumentMarks(const ParsedSignature& parsed);

}  // namespace vexil
