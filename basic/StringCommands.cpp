#include "basic/StringCommands.h"

#include <algorithm>
#include <new>
#include <string>

#include "host/VxEx.h"

namespace vexil {
namespace {

// Lengths are 32-bit integers in the language.
constexpr size_t kMaxLength = 0x7FFFFFFF;

// Releases the strings a command consumed besides `kept`; one passed twice is released once.
void releaseOthers(const vxStr* kept, vxStr* a, vxStr* b = nullptr) {
    if (a != kept) strings::release(a);
    if (b != kept && b != a) strings::release(b);
}

// Argument checks come after the arguments are released: the command owns them either way.
void requirePositive(int32_t value, vxStr* string) {
    if (value >= 0) return;
    strings::release(string);
    runtimeError("parameter must be positive");
}

void requireAboveZero(int32_t value, vxStr* a, vxStr* b = nullptr) {
    if (value > 0) return;
    releaseOthers(nullptr, a, b);
    runtimeError("parameter must be greater than 0");
}

bool isGraphic(char c) { return c >= 33 && c <= 126; }

// Left-to-right, non-overlapping; the replacement is never searched again. Built in one pass
// into a new buffer, which gives the same text as replacing in place occurrence by occurrence.
// False when `find` does not occur.
bool replaceInto(std::string& result, const std::string& text, const std::string& find,
                 const std::string& replacement) {
    size_t at = text.find(find);
    if (at == std::string::npos) return false;
    result.reserve(text.size());
    size_t copied = 0;
    for (; at != std::string::npos; at = text.find(find, copied)) {
        result.append(text, copied, at - copied);
        if (replacement.size() > kMaxLength - result.size()) throw std::bad_alloc();
        result += replacement;
        copied = at + find.size();
    }
    if (text.size() - copied > kMaxLength - result.size()) throw std::bad_alloc();
    result.append(text, copied);
    return true;
}

}  // namespace

vxStr* String(vxStr* string, int32_t repeat) {
    const std::string& text = string->text;
    std::string result;
    if (repeat > 0 && !text.empty()) {
        if (size_t(repeat) > kMaxLength / text.size()) throw std::bad_alloc();
        result.reserve(text.size() * size_t(repeat));
        for (int32_t i = 0; i < repeat; ++i) result += text;
    }
    strings::release(string);
    return strings::create(result);
}

vxStr* Left(vxStr* string, int32_t count) {
    requirePositive(count, string);
    if (size_t(count) < string->text.size()) string->text.resize(size_t(count));
    return string;
}

vxStr* Right(vxStr* string, int32_t count) {
    requirePositive(count, string);
    if (size_t(count) < string->text.size()) string->text.erase(0, string->text.size() - size_t(count));
    return string;
}

vxStr* Replace(vxStr* string, vxStr* from, vxStr* to) {
    // An empty search text would match at every position and never advance.
    if (!string->text.empty() && !from->text.empty()) {
        std::string result;
        if (replaceInto(result, string->text, from->text, to->text)) string->text.swap(result);
    }
    releaseOthers(string, from, to);
    return string;
}

int32_t Instr(vxStr* string, vxStr* find, int32_t from) {
    requireAboveZero(from, string, find);
    const std::string& text = string->text;
    size_t start = size_t(from) - 1;
    int32_t position = 0;
    if (find->text.empty()) {
        position = start <= text.size() ? from : 0;
    } else {
        size_t at = text.find(find->text, start);
        if (at != std::string::npos) position = int32_t(at + 1);
    }
    releaseOthers(nullptr, string, find);
    return position;
}

vxStr* Mid(vxStr* string, int32_t start, int32_t count) {
    requireAboveZero(start, string);
    std::string& text = string->text;
    size_t first = size_t(start) - 1;
    if (first >= text.size()) {
        text.clear();
        return string;
    }
    // Cut the end first so that only the kept bytes move.
    if (count >= 0 && size_t(count) < text.size() - first) text.resize(first + size_t(count));
    text.erase(0, first);
    return string;
}

vxStr* Upper(vxStr* string) {
    for (char& c : string->text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return string;
}

vxStr* Lower(vxStr* string) {
    for (char& c : string->text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return string;
}

vxStr* Trim(vxStr* string) {
    std::string& text = string->text;
    auto last = std::find_if(text.rbegin(), text.rend(), isGraphic).base();
    text.erase(last, text.end());
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), isGraphic));
    return string;
}

vxStr* LSet(vxStr* string, int32_t size) {
    requirePositive(size, string);
    string->text.resize(size_t(size), ' ');
    return string;
}

vxStr* RSet(vxStr* string, int32_t size) {
    requirePositive(size, string);
    std::string& text = string->text;
    if (text.size() > size_t(size))
        text.erase(0, text.size() - size_t(size));
    else
        text.insert(0, size_t(size) - text.size(), ' ');
    return string;
}

vxStr* Chr(int32_t ascii) {
    char byte = char(ascii & 0xFF);
    return strings::create(&byte, 1);
}

int32_t Asc(vxStr* string) {
    int32_t value = string->text.empty() ? -1 : int32_t(uint8_t(string->text[0]));
    strings::release(string);
    return value;
}

int32_t Len(vxStr* string) {
    int32_t length = int32_t(string->text.size());
    strings::release(string);
    return length;
}

vxStr* Hex(int32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 0; i < 8; ++i) text[i] = kDigits[(uint32_t(value) >> (28 - 4 * i)) & 0xF];
    return strings::create(text, sizeof text);
}

vxStr* Bin(int32_t value) {
    char text[32];
    for (int i = 0; i < 32; ++i) text[i] = char('0' + ((uint32_t(value) >> (31 - i)) & 1));
    return strings::create(text, sizeof text);
}

}  // namespace vexil
