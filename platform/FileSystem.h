// Directories and whole-file operations, handed out by the AppWindow. Names follow the
// Windows rules of sys/WindowsPaths; failures are results, never errors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/HandleTable.h"

namespace vexil {

// One directory listing in progress: the entries as they were when it started.
struct DirScan {
    std::vector<std::string> entries;
    size_t next = 0;
};

class FileSystem {
public:
    bool createDir(std::string_view name);
    // The directory must be empty.
    bool deleteDir(std::string_view name);
    bool deleteFile(std::string_view name);
    // Replaces an existing destination; a failed copy leaves it as it was.
    bool copyFile(std::string_view source, std::string_view destination);
    bool setCurrentDir(std::string_view name);
    // The current directory ending with "/"; "" when it can't be obtained.
    std::string getCurrentDir() const;
    // The size of the first entry the name matches (wildcards allowed) when it is a file, else 0.
    int32_t getFileSize(std::string_view name) const;
    // 0 when the name does not exist, 2 for a directory, 1 otherwise.
    int32_t getFileType(std::string_view name) const;

    // Starts listing a directory: its scan handle, 0 when it can't be read.
    uint32_t openDir(std::string_view name);
    DirScan* verifyDir(uint32_t handle) const { return scans_.find(handle); }
    // An unknown handle is ignored.
    void closeDir(uint32_t handle) { scans_.remove(handle); }
    // The next entry name of the scan, "" after the last.
    static std::string nextFile(DirScan& scan);

private:
    HandleTable<DirScan, std::unique_ptr<DirScan>> scans_;
};

}  // namespace vexil
