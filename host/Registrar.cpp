/*
 * Turns a signature text and a host function or data address into a Registration, which the
 * derived class stores through add().
 */
#include "host/Registrar.h"

#include <stdexcept>

namespace vexil {

std::string declaredArgumentMarks(const ParsedSignature& parsed) {
    std::string marks;
    for (const SignatureParameter& parameter : parsed.parameters) marks.push_back(parameter.mark);
    return marks;
}

void Registrar::addFunction(const char* text, const guest::HostFunction& function) {
    ParsedSignature parsed = parseSignature(text);
    // Internal texts declare no marks, so there is nothing to compare. For a command,
    // "%Rand%from%to=1" needs result mark '%' and argument marks "%%".
    if (!parsed.internal) {
        if (declaredArgumentMarks(parsed) != function.argMarks || parsed.resultMark != function.resultMark)
            throw std::logic_error(std::string("signature does not match its function: ") + text);
    }
    add({text, stubFor(function), parsed.internal ? SymbolKind::Internal : SymbolKind::Command, group(), function});
}

void Registrar::data(Signature signature, guest::GuestAddr address) {
    add({signature.text, address, SymbolKind::Data, group(), {}});
}

}  // namespace vexil
