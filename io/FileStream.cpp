/*
 * Wraps one C FILE, owned from a successful open until the destructor closes it. Reads, writes and
 * the end test first pass through turnTo, which remembers the last direction and repositions the
 * file when it changes. The unlocked C calls skip the FILE's own lock, so a stream must stay with
 * one thread at a time.
 */
#include "io/FileStream.h"

#include <sys/stat.h>

#include <string>

#include "sys/WindowsPaths.h"

namespace vexil {

std::unique_ptr<FileStream> FileStream::open(std::string_view name, Mode mode) {
    // Indexed by Mode, so the order must match the enumerators. The e asks for close-on-exec,
    // which keeps the file out of programs started later.
    static constexpr const char* kModes[] = {"rbe", "wbe", "r+be"};
    std::string path = sys::resolvePath(name);
    if (path.empty()) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), kModes[int(mode)]);
    if (!file) return nullptr;
    // A directory opens for reading here but is not a file.
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<FileStream>(new FileStream(file, mode));
}

FileStream::~FileStream() { std::fclose(file_); }

void FileStream::turnTo(Direction direction) {
    // Seeking by 0 leaves the position alone but meets the C library's rule. With None, after an
    // open or a seek, either direction may start at once.
    if (direction_ != direction && direction_ != Direction::None) std::fseek(file_, 0, SEEK_CUR);
    direction_ = direction;
}

int32_t FileStream::read(void* buffer, int32_t count) {
    if (mode_ == Mode::Write || count <= 0) return 0;
    turnTo(Direction::Reading);
    size_t delivered = fread_unlocked(buffer, 1, size_t(count), file_);
    // The end-of-file flag would otherwise stick; once it is cleared, a later read tries the file
    // again.
    if (delivered < size_t(count)) clearerr_unlocked(file_);
    return int32_t(delivered);
}

int32_t FileStream::write(const void* buffer, int32_t count) {
    if (mode_ == Mode::Read || count <= 0) return 0;
    turnTo(Direction::Writing);
    return int32_t(fwrite_unlocked(buffer, 1, size_t(count), file_));
}

int32_t FileStream::eof() {
    if (mode_ == Mode::Write) return 1;
    turnTo(Direction::Reading);
    // Looks one byte ahead and pushes it back below, so the position the program sees does not
    // move.
    int next = getc_unlocked(file_);
    if (next == EOF) {
        clearerr_unlocked(file_);
        return 1;
    }
    ungetc(next, file_);
    return 0;
}

int32_t FileStream::position() { return int32_t(std::ftell(file_)); }

int32_t FileStream::seek(int32_t position) {
    if (position < 0 || std::fseek(file_, position, SEEK_SET) != 0) return -1;
    direction_ = Direction::None;
    return position;
}

}  // namespace vexil
