#include "basic/StringCommands.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/VxEx.h"
#include "sys/Memory.h"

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

// Left-to-right, non-overlapping; the replacement is never searched again. This gives the same
// text as replacing in place occurrence by occurrence, in one pass: a replacement no longer
// than the search text is written over the text itself; a longer one goes into a new buffer of
// the final size. `find` is not empty, and neither argument may be `text` itself.
void replaceAll(std::string& text, const std::string& find, const std::string& replacement) {
    size_t at = text.find(find);
    if (at == std::string::npos) return;
    if (replacement.size() <= find.size()) {
        // Everything is written at or before where it is read: the unread rest stays intact.
        char* bytes = text.data();
        size_t written = at, read = at;
        for (; at != std::string::npos; at = text.find(find, read)) {
            std::memmove(bytes + written, bytes + read, at - read);
            written += at - read;
            std::memcpy(bytes + written, replacement.data(), replacement.size());
            written += replacement.size();
            read = at + find.size();
        }
        std::memmove(bytes + written, bytes + read, text.size() - read);
        text.resize(written + text.size() - read);
        return;
    }
    std::vector<size_t> occurrences;
    for (; at != std::string::npos; at = text.find(find, at + find.size())) occurrences.push_back(at);
    uint64_t count = occurrences.size();
    uint64_t size = text.size() - count * find.size() + count * replacement.size();
    if (size > kMaxLength) throw std::bad_alloc();
    std::string result;
    result.reserve(size_t(size));
    size_t copied = 0;
    for (size_t occurrence : occurrences) {
        result.append(text, copied, occurrence - copied);
        result += replacement;
        copied = occurrence + find.size();
    }
    result.append(text, copied);
    text.swap(result);
}

}  // namespace

vxStr* String(vxStr* string, int32_t repeat) {
    const std::string& text = string->text;
    std::string result;
    if (repeat > 0 && !text.empty()) {
        if (size_t(repeat) > kMaxLength / text.size()) throw std::bad_alloc();
        sys::requireMemory(text.size() * size_t(repeat));
        result.resize(text.size() * size_t(repeat));
        // Doubling copies: a one-byte text repeated two billion times is 31 copies, not 2^31.
        std::memcpy(result.data(), text.data(), text.size());
        for (size_t filled = text.size(); filled < result.size(); filled *= 2)
            std::memcpy(result.data() + filled, result.data(), std::min(filled, result.size() - filled));
    }
    strings::release(string);
    vxStr* repeated = strings::createEmpty();
    repeated->text.swap(result);
    return repeated;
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
        // The search and replacement texts may be the edited string itself.
        std::string fromCopy, toCopy;
        if (from == string) fromCopy = from->text;
        if (to == string) toCopy = to->text;
        replaceAll(string->text, from == string ? fromCopy : from->text, to == string ? toCopy : to->text);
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
    std::string& text = string->text;
    if (size_t(size) > text.size()) {
        sys::requireMemory(size_t(size));
        text.reserve(size_t(size));
    }
    text.resize(size_t(size), ' ');  // the padding is one fill
    return string;
}

vxStr* RSet(vxStr* string, int32_t size) {
    requirePositive(size, string);
    std::string& text = string->text;
    const size_t length = text.size(), wanted = size_t(size);
    if (length >= wanted) {
        text.erase(0, length - wanted);
        return string;
    }
    sys::requireMemory(wanted);
    text.reserve(wanted);
    text.resize(wanted);
    std::memmove(text.data() + (wanted - length), text.data(), length);
    std::memset(text.data(), ' ', wanted - length);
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
