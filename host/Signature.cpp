/*
 * Splits signature texts into their parts and derives linker names from them. Both functions treat
 * a leading '_' as an internal symbol and keep its name unchanged in case.
 */
#include "host/Signature.h"

namespace vexil {

using namespace signature_detail;

ParsedSignature parseSignature(std::string_view text) {
    ParsedSignature parsed;
    if (!text.empty() && text[0] == '_') {
        parsed.internal = true;
        parsed.name = text;
        return parsed;
    }
    size_t at = 0;
    if (!text.empty() && isTypeMark(text[0])) parsed.resultMark = text[at++];
    size_t nameStart = at;
    while (at < text.size() && isNameChar(text[at])) ++at;
    parsed.name = text.substr(nameStart, at - nameStart);
    while (at < text.size()) {
        SignatureParameter parameter;
        // Taken without a check, as the text is expected to be valid; it also moves the loop
        // forward on every pass.
        parameter.mark = text[at++];
        size_t start = at;
        while (at < text.size() && isNameChar(text[at])) ++at;
        parameter.name = text.substr(start, at - start);
        if (at < text.size() && text[at] == '=') {
            size_t valueStart = ++at;
            skipDefault(text, at, parameter.mark);
            parameter.hasDefault = true;
            // For "%to=1" this stores "1"; a '$' default is written as two quotes but stored as an
            // empty string.
            parameter.defaultText = parameter.mark == '$' ? "" : text.substr(valueStart, at - valueStart);
        }
        parsed.parameters.push_back(std::move(parameter));
    }
    return parsed;
}

std::string linkerName(std::string_view text) {
    if (!text.empty() && text[0] == '_') {
        std::string name(1, '_');
        name.append(text);
        return name;
    }
    size_t at = 0;
    // Skips a result mark: "%Rand%from" becomes "_frand", stopping at the second '%'.
    if (!text.empty() && !isLetter(text[0]) && !isDigit(text[0])) at = 1;
    std::string name = "_f";
    for (; at < text.size() && isNameChar(text[at]); ++at) {
        char c = text[at];
        name.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return name;
}

}  // namespace vexil
