/*
 * Carries out directory and file operations with system calls, after sys::resolvePath has turned
 * each name into a path. Failures come back as false, 0 or the empty text. Listings span several
 * calls: openDir reads the whole directory into a DirScan kept in scans_, verifyDir finds it by
 * handle, nextFile steps through it and closeDir discards it.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "sys/WindowsPaths.h"

namespace vexil {
namespace {

// "a.txt" gives ".", "/a.txt" gives "/" and "/home/a.txt" gives "/home".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool copyContents(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count == 0) return true;
        if (count < 0) return false;
        // write may take fewer bytes than it was offered, so the rest is offered again until the
        // whole block is out.
        for (ssize_t written = 0; written < count;) {
            ssize_t done = ::write(to, buffer + written, size_t(count - written));
            if (done <= 0) return false;
            written += done;
        }
    }
}

}  // namespace

bool FileSystem::createDir(std::string_view name) { return mkdir(sys::resolvePath(name).c_str(), 0777) == 0; }

bool FileSystem::deleteDir(std::string_view name) { return rmdir(sys::resolvePath(name).c_str()) == 0; }

bool FileSystem::deleteFile(std::string_view name) { return unlink(sys::resolvePath(name).c_str()) == 0; }

bool FileSystem::copyFile(std::string_view sourceName, std::string_view destinationName) {
    std::string source = sys::resolvePath(sourceName);
    std::string destination = sys::resolvePath(destinationName);
    int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat status;
    // Opening a directory for reading succeeds, so directories have to be turned away here.
    if (fstat(from, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(from);
        return false;
    }
    // The copy goes to a new file beside the destination, which it then replaces: copying a
    // file onto itself or failing half-way loses nothing.
    std::string temporary = destination + ".copy-XXXXXX";
    // mkostemp writes the unique name over the X's in place, so temporary holds the real name
    // afterwards. The new file is private to its owner until fchmod gives it the source's
    // permission bits. Being in the destination's folder, it can be renamed over the destination
    // in one step.
    int to = mkostemp(temporary.data(), O_CLOEXEC);
    if (to < 0) {
        close(from);
        return false;
    }
    bool copied = copyContents(from, to) && fchmod(to, status.st_mode & 07777) == 0;
    close(from);
    // close stands first in the condition so that it runs even after a failed copy. Its result
    // counts because a delayed write error may only show up here.
    copied = close(to) == 0 && copied;
    if (copied && rename(temporary.c_str(), destination.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

bool FileSystem::setCurrentDir(std::string_view name) { return chdir(sys::resolvePath(name).c_str()) == 0; }

std::string FileSystem::getCurrentDir() const {
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    if (error || path.empty()) return "";
    if (path.back() != '/') path += '/';
    return path;
}

int32_t FileSystem::getFileSize(std::string_view name) const {
    std::string path = sys::resolvePath(name);
    // Only the last part of the path is matched against the directory's entries; wildcards in the
    // folder part are not expanded. The first match in listing order decides, even if it is a
    // directory, which then gives 0.
    if (sys::hasWildcards(name)) {
        std::string directory = directoryOf(path);
        std::string pattern = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        auto entries = sys::listDirectory(directory);
        if (!entries) return 0;
        path.clear();
        for (const std::string& entry : *entries) {
            if (!sys::matchesWildcards(pattern, entry)) continue;
            path = directory + '/' + entry;
            break;
        }
        if (path.empty()) return 0;
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return 0;
    // Only the low 32 bits of the size survive: 3221225472 bytes (3 GiB) come back as -1073741824,
    // and exactly 4 GiB as 0.
    return int32_t(uint32_t(uint64_t(status.st_size)));
}

int32_t FileSystem::getFileType(std::string_view name) const {
    struct stat status;
    // A name with wildcards gives 0 even when entries would match it.
    if (sys::hasWildcards(name) || stat(sys::resolvePath(name).c_str(), &status) != 0) return 0;
    return S_ISDIR(status.st_mode) ? 2 : 1;
}

uint32_t FileSystem::openDir(std::string_view name) {
    std::string path = sys::resolvePath(name);
    // An empty name lists the root, as "\*" does on the current drive.
    auto entries = sys::listDirectory(path.empty() ? "/" : path);
    if (!entries) return 0;
    return scans_.add(std::make_unique<DirScan>(DirScan{std::move(*entries), 0}));
}

std::string FileSystem::nextFile(DirScan& scan) {
    // The position stays at the end, so further calls keep giving the empty text.
    if (scan.next >= scan.entries.size()) return "";
    return scan.entries[scan.next++];
}

}  // namespace vexil
