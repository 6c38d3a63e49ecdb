// A disk file as a stream: buffered, binary, one position for reading and writing.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

#include "io/Stream.h"

namespace vexil {

class FileStream final : public vxStream {
public:
    enum class Mode {
        Read,       // an existing file, read only
        Write,      // created or truncated, write only
        ReadWrite,  // an existing file, nothing truncated
    };

    // Opens a regular file (names follow sys/WindowsPaths); nothing when it can't be opened.
    static std::unique_ptr<FileStream> open(std::string_view name, Mode mode);
    // Flushes what is buffered and closes the file.
    ~FileStream() override;

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int32_t avail() override { return 0; }
    // 1 when no byte can be read at the position (always for a write-only file), else 0.
    int32_t eof() override;

    int32_t position();
    // The new position, -1 when it can't be set; past the end is allowed.
    int32_t seek(int32_t position);

private:
    enum class Direction { None, Reading, Writing };

    FileStream(std::FILE* file, Mode mode) : file_(file), mode_(mode) {}
    // The C library needs a seek between reading and writing.
    void turnTo(Direction direction);

    std::FILE* file_;
    Mode mode_;
    Direction direction_ = Direction::None;
};

}  // namespace vexil
