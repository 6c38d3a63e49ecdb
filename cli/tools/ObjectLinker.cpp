#include "cli/tools/ObjectLinker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/tools/GuestSupport.h"

extern char** environ;

namespace vexil {
namespace {

namespace fs = std::filesystem;

// Runs `arguments` (the program looked up on PATH, no shell) with standard output sent to
// `output` when given; returns the exit status, or -1 when it could not be started.
int runProgram(const std::vector<std::string>& arguments, const std::string* output = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A folder of its own for the link's files, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vexil-module-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw ModuleBuildError("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string libgccArchive() {
    ScratchFolder scratch;
    const std::string answer = (scratch / "libgcc").string();
    if (runProgram({"gcc", "-m32", "-print-libgcc-file-name"}, &answer) != 0) return "";
    std::ifstream in(answer);
    std::string path;
    std::getline(in, path);
    std::error_code ignored;
    return !path.empty() && path.front() == '/' && fs::is_regular_file(path, ignored) ? path : "";
}

std::vector<uint8_t> linkRelocatable(const std::vector<std::string>& inputs) {
    ScratchFolder scratch;
    const std::string support = (scratch / "libvexil_support.a").string(), combined = (scratch / "module.o").string();
    const std::span<const uint8_t> archive = guestSupportArchive();
    std::ofstream(support, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());

    std::vector<std::string> command = {"ld", "-m", "elf_i386", "-r", "-o", combined, "--start-group"};
    command.insert(command.end(), inputs.begin(), inputs.end());
    command.push_back(support);
    if (std::string libgcc = libgccArchive(); !libgcc.empty()) command.push_back(libgcc);
    command.push_back("--end-group");
    const int status = runProgram(command);
    if (status < 0) throw ModuleBuildError("cannot run the linker ld (install binutils)");
    if (status != 0) throw ModuleBuildError("the linker ld failed");
    return readBytes(combined);
}

}  // namespace vexil
