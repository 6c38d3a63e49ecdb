// The signature language of registered symbols, e.g. "%Rand%from%to=1" or "_vxStrConst".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexil {

namespace signature_detail {
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
constexpr bool isTypeMark(char c) { return c == '%' || c == '#' || c == '$'; }

// Consumes a default literal for a parameter of the given type mark; false if malformed.
constexpr bool skipDefault(std::string_view text, size_t& at, char mark) {
    if (mark == '$') {
        if (text.substr(at, 2) != "\"\"") return false;
        at += 2;
        return true;
    }
    if (at < text.size() && text[at] == '-') ++at;
    size_t digits = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == digits) return false;
    if (mark == '#' && at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at;
    }
    return true;
}
}  // namespace signature_detail

// True when `text` is a well-formed command signature or internal symbol name.
constexpr bool isValidSignature(std::string_view text) {
    using namespace signature_detail;
    if (text.empty()) return false;
    if (text[0] == '_') {
        if (text.size() < 2) return false;
        for (char c : text)
            if (!isNameChar(c)) return false;
        return true;
    }
    size_t at = isTypeMark(text[0]) ? 1 : 0;
    if (at >= text.size() || !isLetter(text[at])) return false;
    while (at < text.size() && isNameChar(text[at])) ++at;
    bool defaulted = false;
    while (at < text.size()) {
        char mark = text[at++];
        if (!isTypeMark(mark)) return false;
        size_t name = at;
        while (at < text.size() && isNameChar(text[at])) ++at;
        if (at == name || isDigit(text[name])) return false;
        if (at < text.size() && text[at] == '=') {
            ++at;
            if (!skipDefault(text, at, mark)) return false;
            defaulted = true;
        } else if (defaulted) {
            return false;
        }
    }
    return true;
}

// A signature text checked when the program is compiled: a malformed text does not build.
struct Signature {
    const char* text;
    consteval Signature(const char* literal) : text(literal) {
        if (!isValidSignature(literal)) throw "malformed signature";
    }
};

struct SignatureParameter {
    char mark;  // '%', '#' or '$'
    std::string name;
    bool hasDefault = false;
    std::string defaultText;  // as written; "" for the empty string default
};

struct ParsedSignature {
    bool internal = false;
    char resultMark = 0;  // 0 when the command returns nothing
    std::string name;
    std::vector<SignatureParameter> parameters;
};

// Parses a valid signature (check with isValidSignature first).
ParsedSignature parseSignature(std::string_view text);

// The name the linker knows a registered symbol by: "_" + internal name, or "_f" + the
// lower-cased command name.
std::string linkerName(std::string_view text);

}  // namespace vexil
