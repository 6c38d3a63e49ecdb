// String arguments a command owns: released when the command returns, also by an error.
#pragma once

#include <string>
#include <string_view>

#include "basic/Strings.h"

namespace vexil {

class StringArgument {
public:
    explicit StringArgument(vxStr* string) : string_(string) {}
    // A second argument that may be the same string as the first is released only once.
    StringArgument(vxStr* string, const StringArgument& other)
        : string_(string == other.string_ ? nullptr : string),
          shared_(string == other.string_ ? other.string_ : nullptr) {}
    ~StringArgument() { strings::release(string_); }
    StringArgument(const StringArgument&) = delete;
    StringArgument& operator=(const StringArgument&) = delete;

    std::string_view text() const { return strings::text(string_ ? string_ : shared_); }
    std::string str() const { return std::string(text()); }

private:
    vxStr* string_;
    vxStr* shared_ = nullptr;
};

// Takes the text out of a string argument and releases the string.
inline std::string takeText(vxStr* string) {
    StringArgument argument(string);
    return argument.str();
}

}  // namespace vexil
