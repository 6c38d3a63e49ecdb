// What a file reader returns: the file's contents, or the reason it could not be read.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vexil::engine3d {

template <typename T>
struct ReadResult {
    std::optional<T> value;
    std::string error;  // empty when `value` holds the file

    static ReadResult success(T file) { return {std::move(file), {}}; }
    static ReadResult failure(std::string reason) { return {std::nullopt, std::move(reason)}; }
    explicit operator bool() const { return value.has_value(); }
};

}  // namespace vexil::engine3d
