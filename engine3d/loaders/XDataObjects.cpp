/*
 * Builds trees of XDataObject from an X file body in two layers. Tokens turns either encoding into
 * one set of token kinds, and Parser pulls those one at a time, recursing into nested objects, so
 * it does not need to know which encoding it reads. Token text and lists are views into the body,
 * which must stay alive during the parse; what is kept is copied into the objects. The first error
 * stops the work and becomes the result, and objects built before it are discarded.
 */
#include "engine3d/loaders/XDataObjects.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine3d/loaders/ByteCursor.h"

namespace vexil::engine3d {
namespace {

enum class Kind { end, error, name, string, numbers, guid, open, close, separator, templateWord, other };

// A number token takes one of two forms: a single value in `number` with an empty list, or a
// binary list left undecoded in `list`. addNumbers tells them apart.
struct Token {
    Kind kind = Kind::end;
    std::string_view text{};          // name or string
    double number = 0;                // one number of a text body or a binary integer
    std::span<const uint8_t> list{};  // binary lists: `count` values of `width` bytes
    uint32_t count = 0;
    uint8_t width = 0;
    bool floats = false;
};

// Binary token ids.
enum : uint16_t {
    tokenName = 1,
    tokenString = 2,
    tokenInteger = 3,
    tokenGuid = 5,
    tokenIntegerList = 6,
    tokenFloatList = 7,
    tokenOpenBrace = 10,
    tokenCloseBrace = 11,
    tokenComma = 19,
    tokenSemicolon = 20,
    tokenTemplate = 31,
};

class Tokens {
public:
    Tokens(std::span<const uint8_t> body, XBodyFormat format) : body_(body), in_(body), format_(format) {}

    Token next() { return format_.encoding == XEncoding::text ? nextText() : nextBinary(); }
    const std::string& error() const { return error_; }
    // Each encoding advances its own position, pos_ for text and the cursor for binary, so error
    // offsets must come from the one in use.
    size_t position() const { return format_.encoding == XEncoding::text ? pos_ : in_.position(); }

private:
    Token failure(std::string why) {
        // The first message is kept, because it names the place where the data actually went
        // wrong.
        if (error_.empty()) error_ = why + " at offset " + std::to_string(position());
        return {Kind::error};
    }

    // Signs and the decimal point are not delimiters, so -1.5e3 stays one word.
    static bool delimiter(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == ';' || c == ',' ||
               c == '<' || c == '>' || c == '"' || c == '[' || c == ']' || c == '(' || c == ')' || c == '\0';
    }

    Token nextText() {
        const char* data = reinterpret_cast<const char*>(body_.data());
        const size_t size = body_.size();
        // Repeats because a comment may be followed by more blanks or another comment. It leaves
        // with pos_ on the first character of a token, or returns at the end of the body.
        for (;;) {
            while (pos_ < size && (data[pos_] == ' ' || data[pos_] == '\t' || data[pos_] == '\r' ||
                                   data[pos_] == '\n' || data[pos_] == '\0'))
                ++pos_;
            if (pos_ >= size) return {Kind::end};
            bool comment = data[pos_] == '#' || (data[pos_] == '/' && pos_ + 1 < size && data[pos_ + 1] == '/');
            if (!comment) break;
            const void* eol = std::memchr(data + pos_, '\n', size - pos_);
            // Stops on the newline, which the next pass skips as a blank; a comment on the last
            // line runs to the end of the body.
            pos_ = eol ? static_cast<const char*>(eol) - data : size;
        }
        const char c = data[pos_];
        switch (c) {
            case '{': ++pos_; return {Kind::open};
            case '}': ++pos_; return {Kind::close};
            case ';':
            case ',': ++pos_; return {Kind::separator};
            case '[':
            case ']':
            case '(':
            case ')':
            case '>': ++pos_; return {Kind::other};
            case '<':
            case '"': {
                const char close = c == '<' ? '>' : '"';
                // The text between the marks is taken as it stands: a backslash escapes nothing,
                // and the next closing mark ends the token.
                const void* end = std::memchr(data + pos_ + 1, close, size - pos_ - 1);
                if (!end) return failure(c == '<' ? "a GUID without its '>'" : "a string without its closing quote");
                Token token{c == '<' ? Kind::guid : Kind::string};
                token.text = std::string_view(data + pos_ + 1, static_cast<const char*>(end) - (data + pos_ + 1));
                pos_ = static_cast<const char*>(end) - data + 1;
                return token;
            }
            default: break;
        }
        // The word has at least one character, since the delimiters were all consumed above;
        // word[0] below depends on that.
        size_t start = pos_;
        while (pos_ < size && !delimiter(data[pos_])) ++pos_;
        std::string_view word(data + start, pos_ - start);
        if (word == "template") return {Kind::templateWord};
        if ((word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+' || word[0] == '.') {
            // std::from_chars accepts a leading minus but not a plus, so the plus is cut off
            // first.
            std::string_view digits = word[0] == '+' ? word.substr(1) : word;
            Token token{Kind::numbers};
            auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), token.number);
            // The whole word must be used up to count as a number. For 3DBox the conversion stops
            // after the 3, so the word falls through and becomes a name.
            if (status == std::errc() && end == digits.data() + digits.size()) {
                token.count = 1;
                return token;
            }
        }
        Token token{Kind::name};
        token.text = word;
        return token;
    }

    Token nextBinary() {
        // Running out exactly between tokens is the normal end, while a single leftover byte is a
        // failure.
        if (in_.remaining() == 0) return {Kind::end};
        if (in_.remaining() < 2) return failure("a token cut short");
        const uint16_t id = in_.u16();
        Token token;
        switch (id) {
            case tokenName:
            case tokenString: {
                uint32_t length = in_.u32();
                auto bytes = in_.bytes(length);
                if (id == tokenString) in_.u16();  // the terminator: a semicolon or a comma token
                // One check covers the length, the bytes and the terminator, so it must come after
                // all three and before the bytes are used.
                if (in_.failed()) return failure("a name or string cut short");
                token.kind = id == tokenName ? Kind::name : Kind::string;
                token.text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                return token;
            }
            case tokenInteger:
                token.kind = Kind::numbers;
                token.number = in_.u32();
                // The list stays empty with a count of 1, the form addNumbers takes as a single
                // value.
                token.count = 1;
                return in_.failed() ? failure("an integer cut short") : token;
            case tokenGuid: in_.skip(16); return in_.failed() ? failure("a GUID cut short") : Token{Kind::guid};
            case tokenIntegerList:
            case tokenFloatList: {
                token.kind = Kind::numbers;
                token.count = in_.u32();
                token.floats = id == tokenFloatList;
                token.width = token.floats && format_.doubles ? 8 : 4;
                // Dividing the remaining bytes avoids overflow in count * width: with 10 bytes
                // left and a width of 4, a count of 3 is refused because 10 / 4 is 2. It also
                // precedes any allocation sized by the count.
                if (in_.failed() || token.count > in_.remaining() / token.width)
                    return failure("a list of " + std::to_string(token.count) + " values longer than the data");
                token.list = in_.bytes(size_t(token.count) * token.width);
                return token;
            }
            case tokenOpenBrace: return {Kind::open};
            case tokenCloseBrace: return {Kind::close};
            case tokenComma:
            case tokenSemicolon: return {Kind::separator};
            case tokenTemplate: return {Kind::templateWord};
            default:
                // Brackets, parentheses, angles, dot and the primitive type names of templates.
                if ((id >= 12 && id <= 18) || (id >= 40 && id <= 53)) return {Kind::other};
                return failure("unknown token " + std::to_string(id));
        }
    }

    std::span<const uint8_t> body_;
    ByteCursor in_;
    size_t pos_ = 0;
    XBodyFormat format_;
    std::string error_;
};

class Parser {
public:
    Parser(std::span<const uint8_t> body, XBodyFormat format, const std::unordered_set<std::string>& kept)
        : tokens_(body, format), kept_(kept) {}

    ReadResult<std::vector<std::unique_ptr<XDataObject>>> parse() {
        std::vector<std::unique_ptr<XDataObject>> objects;
        for (;;) {
            Token token = tokens_.next();
            if (token.kind == Kind::end) break;
            // Stray commas and semicolons between top-level objects are harmless and are passed
            // over.
            if (token.kind == Kind::separator) continue;
            if (token.kind == Kind::templateWord) {
                if (!skipTemplate()) break;
            } else if (token.kind == Kind::name) {
                auto object = dataObject(token.text, 0);
                // A null object may mean a dropped template as well as a failure, so error_ has to
                // be tested before the pointer.
                if (!error_.empty()) break;
                if (object) objects.push_back(std::move(object));
            } else {
                fail("a data object or template expected");
                break;
            }
        }
        if (!error_.empty()) return ReadResult<std::vector<std::unique_ptr<XDataObject>>>::failure(error_);
        return ReadResult<std::vector<std::unique_ptr<XDataObject>>>::success(std::move(objects));
    }

private:
    // Keeps the first failure and prefers the tokenizer's message, which is more exact than what
    // the parser expected. This is why next() can pass an empty reason.
    void fail(const std::string& why) {
        if (!error_.empty()) return;
        error_ = tokens_.error().empty() ? why + " at offset " + std::to_string(tokens_.position()) : tokens_.error();
    }

    Token next() {
        Token token = tokens_.next();
        if (token.kind == Kind::error) fail("");
        return token;
    }

    bool skipTemplate() {
        // The name and whatever else precedes the first brace leave the depth at 0. From there
        // braces are counted, and the template ends when the count returns to 0.
        int depth = 0;
        for (;;) {
            Token token = next();
            if (token.kind == Kind::open) ++depth;
            if (token.kind == Kind::close && --depth == 0) return true;
            if (token.kind == Kind::end || token.kind == Kind::error) {
                fail("a template ends early");
                return false;
            }
        }
    }

    // Reads the object whose template name was just read; nothing for one that is dropped or
    // on failure (error_ set).
    std::unique_ptr<XDataObject> dataObject(std::string_view templateName, int depth) {
        // Top-level objects have depth 0, so depths 0 to 127 are accepted. The limit bounds the
        // recursion.
        if (depth >= xMaxNesting) {
            fail("data objects nested deeper than " + std::to_string(xMaxNesting));
            return nullptr;
        }
        // Stays null for a template outside kept_. The body is still parsed in full, since that is
        // how its closing brace is found, and the tests on `object` below discard what it holds.
        std::unique_ptr<XDataObject> object;
        if (kept_.contains(std::string(templateName))) {
            object = std::make_unique<XDataObject>();
            object->templateName = templateName;
        }
        Token token = next();
        // The header allows an optional name, then an optional GUID, then the brace. Each optional
        // part that is present is replaced by the token after it.
        if (token.kind == Kind::name) {
            if (object) object->name = token.text;
            token = next();
        }
        if (token.kind == Kind::guid) token = next();
        if (token.kind != Kind::open) {
            fail("'{' expected after " + std::string(templateName));
            return nullptr;
        }
        for (;;) {
            token = next();
            switch (token.kind) {
                case Kind::close: return object;
                case Kind::numbers:
                    if (object) addNumbers(*object, token);
                    break;
                case Kind::string:
                    if (object) object->strings.emplace_back(token.text);
                    break;
                case Kind::separator:
                case Kind::guid: break;
                // A nested object starts with its template name, so a bare brace inside a body can
                // only open a reference.
                case Kind::open: {
                    std::string name;
                    if (!reference(name)) return nullptr;
                    if (object) {
                        object->children.push_back(std::make_unique<XDataObject>());
                        object->children.back()->name = std::move(name);
                    }
                    break;
                }
                case Kind::name: {
                    // Parsed even under a dropped parent, so a kept template nested in a dropped
                    // one is built and then thrown away with it.
                    auto child = dataObject(token.text, depth + 1);
                    if (!error_.empty()) return nullptr;
                    // A child whose template is not kept returns null without an error and leaves
                    // no trace in the parent.
                    if (object && child) object->children.push_back(std::move(child));
                    break;
                }
                // Reached for the end of data, a token error, a template keyword or a bracket.
                // After a token error fail() changes nothing, since next() has already recorded
                // it.
                default: fail(std::string(templateName) + " ends early or holds an unexpected token"); return nullptr;
            }
        }
    }

    // The rest of a reference after its '{': a name, perhaps a GUID, and '}'.
    bool reference(std::string& name) {
        for (;;) {
            Token token = next();
            if (token.kind == Kind::close) return true;
            // The first name wins; further names are read and ignored. An empty pair of braces is
            // accepted and leaves the name empty.
            if (token.kind == Kind::name && name.empty()) {
                name = token.text;
            } else if (token.kind != Kind::guid && token.kind != Kind::name) {
                fail("a reference holds something other than a name");
                return false;
            }
        }
    }

    static void addNumbers(XDataObject& object, const Token& token) {
        // An empty list is either a single value, with count 1, or a binary list of no values,
        // with count 0, which must add nothing.
        if (token.list.empty()) {
            if (token.count) object.numbers.push_back(token.number);
            return;
        }
        object.numbers.reserve(object.numbers.size() + token.count);
        const uint8_t* p = token.list.data();
        for (uint32_t i = 0; i < token.count; ++i, p += token.width) {
            // Values are copied out with memcpy because the list may start at an unaligned
            // address. Integers are taken as unsigned 32-bit values, and all of them fit a double
            // exactly.
            if (!token.floats) {
                uint32_t v;
                std::memcpy(&v, p, 4);
                object.numbers.push_back(v);
            } else if (token.width == 4) {
                float v;
                std::memcpy(&v, p, 4);
                object.numbers.push_back(v);
            } else {
                double v;
                std::memcpy(&v, p, 8);
                object.numbers.push_back(v);
            }
        }
    }

    Tokens tokens_;
    // Held by reference, so the caller's set must outlive the parser; parseXDataObjects uses the
    // parser within a single expression.
    const std::unordered_set<std::string>& kept_;
    std::string error_;
};

}  // namespace

ReadResult<std::vector<std::unique_ptr<XDataObject>>> parseXDataObjects(std::span<const uint8_t> body,
                                                                        XBodyFormat format,
                                                                        const std::unordered_set<std::string>& kept) {
    return Parser(body, format, kept).parse();
}

}  // namespace vexil::engine3d
