// The filesystem commands: file streams, directory listings and whole-file operations.
#include <map>
#include <memory>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "io/FileStream.h"
#include "platform/AppWindow.h"
#include "platform/FileSystem.h"

namespace vexil {
namespace {

// The open file streams, by their stream handles, and the file system, while the module lives.
std::map<uint32_t, std::unique_ptr<FileStream>> openFiles;
// Set by the module's create and null again after destroy. The directory and whole-file commands
// use it without a check, so they may run only between the two.
FileSystem* fileSystem = nullptr;

int32_t openFile(vxStr* name, FileStream::Mode mode) {
    StringArgument fileName(name);
    std::unique_ptr<FileStream> file = FileStream::open(fileName.text(), mode);
    if (!file) return 0;
    // Taken before the move below, which leaves `file` null. It is the stream's own handle, so the
    // general stream commands accept it too.
    uint32_t handle = file->handle();
    openFiles.emplace(handle, std::move(file));
    return int32_t(handle);
}

FileStream& requireFile(int32_t handle) {
    auto found = openFiles.find(uint32_t(handle));
    if (found == openFiles.end()) handleError("File does not exist", uint32_t(handle));
    return *found->second;
}

// Needs an existing file and keeps its contents, so a missing file gives 0. WriteFile is the one
// that creates a file, and it empties one that is already there.
int32_t OpenFile(vxStr* name) { return openFile(name, FileStream::Mode::ReadWrite); }
int32_t ReadFile(vxStr* name) { return openFile(name, FileStream::Mode::Read); }
int32_t WriteFile(vxStr* name) { return openFile(name, FileStream::Mode::Write); }

void CloseFile(int32_t handle) {
    // Called for its error alone: erasing an unknown handle would pass unnoticed. The erase then
    // destroys the stream, which flushes and closes the file.
    requireFile(handle);
    openFiles.erase(uint32_t(handle));
}

int32_t FilePos(int32_t handle) { return requireFile(handle).position(); }
int32_t SeekFile(int32_t handle, int32_t position) { return requireFile(handle).seek(position); }

int32_t ReadDir(vxStr* name) {
    StringArgument directory(name);
    return int32_t(fileSystem->openDir(directory.text()));
}

void CloseDir(int32_t handle) { fileSystem->closeDir(uint32_t(handle)); }

vxStr* NextFile(int32_t handle) {
    DirScan* scan = fileSystem->verifyDir(uint32_t(handle));
    if (!scan) handleError("Directory does not exist", uint32_t(handle));
    return strings::create(FileSystem::nextFile(*scan));
}

vxStr* CurrentDir() { return strings::create(fileSystem->getCurrentDir()); }

// The temporary StringArgument lives to the end of the full statement, so its text stays valid
// during the call. The commands below rely on the same rule.
void ChangeDir(vxStr* name) { fileSystem->setCurrentDir(StringArgument(name).text()); }
void CreateDir(vxStr* name) { fileSystem->createDir(StringArgument(name).text()); }
void DeleteDir(vxStr* name) { fileSystem->deleteDir(StringArgument(name).text()); }
int32_t FileSize(vxStr* name) { return fileSystem->getFileSize(StringArgument(name).text()); }
int32_t FileType(vxStr* name) { return fileSystem->getFileType(StringArgument(name).text()); }

void CopyFile(vxStr* from, vxStr* to) {
    StringArgument source(from);
    StringArgument destination(to, source);
    fileSystem->copyFile(source.text(), destination.text());
}

void DeleteFile(vxStr* name) { fileSystem->deleteFile(StringArgument(name).text()); }

// Ties the commands to the application window's file system: create obtains it, and destroy first
// closes the files the program left open, then gives the file system back.
class FilesystemModule final : public RuntimeModule {
public:
    const char* name() const override { return "filesystem"; }
    bool create() override {
        AppWindow* window = AppWindow::current();
        // Without a window or a file system, create reports failure, because the commands would
        // have nothing to work on.
        fileSystem = window ? window->openFileSystem(0) : nullptr;
        return fileSystem != nullptr;
    }
    // The marks follow the C++ types: % for int32_t and $ for vxStr*, with no leading mark for
    // void. A changed signature needs its string changed as well.
    void link(Registrar& r) override {
        r.function<&OpenFile>("%OpenFile$filename");
        r.function<&ReadFile>("%ReadFile$filename");
        r.function<&WriteFile>("%WriteFile$filename");
        r.function<&CloseFile>("CloseFile%file_stream");
        r.function<&FilePos>("%FilePos%file_stream");
        r.function<&SeekFile>("%SeekFile%file_stream%pos");
        r.function<&ReadDir>("%ReadDir$dirname");
        r.function<&CloseDir>("CloseDir%dir");
        r.function<&NextFile>("$NextFile%dir");
        r.function<&CurrentDir>("$CurrentDir");
        r.function<&ChangeDir>("ChangeDir$dir");
        r.function<&CreateDir>("CreateDir$dir");
        r.function<&DeleteDir>("DeleteDir$dir");
        r.function<&FileSize>("%FileSize$file");
        r.function<&FileType>("%FileType$file");
        r.function<&CopyFile>("CopyFile$file$to");
        r.function<&DeleteFile>("DeleteFile$file");
    }
    // Closing the files flushes what they buffered; the listings go with the file system.
    void destroy() override {
        while (!openFiles.empty()) openFiles.erase(openFiles.begin());
        // The window is fetched again because it may be gone by now, and it is told to close only
        // what create obtained.
        if (AppWindow* window = AppWindow::current(); window && fileSystem) window->closeFileSystem();
        fileSystem = nullptr;
    }
};

}  // namespace

RuntimeModule& filesystemModule() {
    // One instance, built at the first call and shared by all callers; the module's state lives in
    // the variables above, not in the object.
    static FilesystemModule module;
    return module;
}

}  // namespace vexil
