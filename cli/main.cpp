// The vexil command: runs, packs and debugs programs, and writes what compilers need.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/Bundle.h"
#include "cli/HelpCommand.h"
#include "cli/InterruptWatcher.h"
#include "cli/ModuleCommand.h"
#include "cli/ProgramFile.h"
#include "cli/TerminalDebugger.h"
#include "cli/tools/SymbolListing.h"
#include "guest/GuestCpu.h"
#include "host/Entry.h"
#include "host/Execute.h"
#include "host/ImageSource.h"
#include "host/Runtime.h"
#include "host/RuntimeHost.h"

namespace fs = std::filesystem;
using namespace vexil;

namespace {

// What parseOptions found. Options are keyed as typed, dashes included, so "--cpu=native" is a key
// of its own with an empty value; has() therefore tests for the key, not for a value. An option
// given twice keeps its last value.
struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    bool has(const std::string& flag) const { return values.count(flag) != 0; }
};

// With `programFollows`, everything from the first positional argument on belongs to the
// program being run; otherwise options may stand anywhere.
Options parseOptions(int argc, char** argv, const std::vector<std::string>& withValue, bool programFollows = false) {
    // Example with `programFollows`: in `vexil run --keep-dir game -x`, --keep-dir becomes an
    // option, game the first positional argument, and -x joins the positional ones because it
    // comes after game.
    Options options;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        // A lone "-" is too short to be an option and counts as positional.
        bool isOption = argument.size() >= 2 && argument[0] == '-';
        if (!isOption || (programFollows && !options.positional.empty())) {
            options.positional.push_back(argument);
            continue;
        }
        bool takesValue = std::find(withValue.begin(), withValue.end(), argument) != withValue.end();
        // The ++i consumes the value, so it isn't parsed again as an argument, even when it starts
        // with a dash. An option that wants a value but stands last gets an empty one.
        options.values[argument] = takesValue && i + 1 < argc ? argv[++i] : "";
    }
    return options;
}

bool writeFile(const std::string& path, const void* data, size_t size, bool executable = false) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out && std::fwrite(data, 1, size, out) == size;
    // Saved now because the fclose below may overwrite errno before the message is printed.
    int code = errno;
    // Buffered data may reach the disk only on closing, so a failure here counts as a failed
    // write. The first error wins: the code is replaced only if all went well until then.
    if (out && std::fclose(out) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written) {
        std::cerr << "vexil: " << path << ": " << std::strerror(code) << "\n";
        return false;
    }
    if (executable) chmod(path.c_str(), 0755);
    return true;
}

// Returns the exit status for the subcommand: 0, or 1 when the file given with -o could not be
// written. The text goes out unchanged either way.
int writeText(const Options& options, const std::string& text) {
    if (!options.has("-o")) {
        std::cout << text;
        return 0;
    }
    return writeFile(options.values.at("-o"), text.data(), text.size()) ? 0 : 1;
}

// One line naming the file and what is wrong with it.
void fileError(const std::string& path, const std::string& reason) {
    std::cerr << "vexil: " << path << ": " << reason << "\n";
}

// Reports the failure itself, so callers only need to return an exit status.
std::optional<std::vector<uint8_t>> readInput(const std::string& path) {
    std::string error;
    auto bytes = readWholeFile(path, &error);
    if (!bytes) fileError(path, error);
    return bytes;
}

// The file's bytes when it carries a module image, else nothing after telling why.
std::optional<std::vector<uint8_t>> readProgram(const std::string& path) {
    auto bytes = readInput(path);
    if (!bytes) return std::nullopt;
    if (auto why = whyNotAProgram(*bytes)) {
        fileError(path, *why);
        return std::nullopt;
    }
    return bytes;
}

// --cpu=auto|native|emulated picks the CPU backend; false after telling what is wrong.
bool chooseCpu(const Options& options) {
    for (const auto& [option, value] : options.values) {
        // Catches everything that begins with --cpu, so that `--cpu native`, with a space, is
        // refused with the message below instead of being ignored. Only the form with "=" is
        // parsed, from index 6, just past "--cpu=".
        if (!option.starts_with("--cpu")) continue;
        auto choice = option.starts_with("--cpu=") ? guest::parseCpuChoice(option.substr(6)) : std::nullopt;
        if (!choice) {
            std::cerr << "vexil: " << option << ": the CPU is one of --cpu=auto, --cpu=native, --cpu=emulated\n";
            return false;
        }
        runtime::setCpuChoice(*choice);
    }
    return true;
}

// Which CPU backend runs program code, and what that means.
std::string cpuDescription() {
    if (runtime::cpu().backend() == guest::CpuBackend::Native)
        return "native (program code runs on this CPU inside the runtime's process)";
    return "emulated (program code runs in a sandbox: it reaches only its own memory)";
}

// Shared by run and debug; `debugger` is null for a plain run. Returns 2 for a usage error, 1 for
// a file that can't be read or carries no module, and otherwise what runModule returns. The CPU
// choice comes first because announceCpu below already asks for the backend.
int runProgramFile(const Options& options, TerminalDebugger* debugger) {
    if (!chooseCpu(options)) return 2;
    if (options.positional.empty()) {
        std::cerr << "vexil: no program file given\n";
        return 2;
    }
    // Made absolute before the folder changes below; a relative path would afterwards point
    // somewhere else. The file is read before that change for the same reason.
    fs::path file = fs::absolute(options.positional[0]);
    auto bytes = readProgram(options.positional[0]);
    if (!bytes) return 1;
    runtime::setProgramFile(file.string());
    if (debugger) debugger->announceCpu(guest::backendName(runtime::cpu().backend()));
    if (!options.has("--keep-dir")) {
        // A folder that can't be entered is no reason to stop: the program then starts in the
        // current one.
        std::error_code ignored;
        fs::current_path(file.parent_path(), ignored);
    }
    // The positional list goes along whole, with the program file first and its own arguments
    // after it.
    return runModule(moduleBytesOf(*bytes), commandLineFromArguments(options.positional), debugger);
}

int commandRun(int argc, char** argv) {
    // Installed before anything else because SIGINT has to be blocked before other threads start.
    // The first Ctrl-C asks the program to end; a second one, past the end of the list, exits with
    // status 130.
    watchInterrupts({[] { runtimeGetRuntime().asyncEnd(); }});
    return runProgramFile(parseOptions(argc, argv, {}, true), nullptr);
}

int commandDebug(int argc, char** argv) {
    // One action more than run has: the first Ctrl-C stops the program, the second ends it, and
    // the third exits with status 130.
    watchInterrupts({[] { runtimeGetRuntime().asyncStop(); }, [] { runtimeGetRuntime().asyncEnd(); }});
    TerminalDebugger debugger;
    return runProgramFile(parseOptions(argc, argv, {}, true), &debugger);
}

int commandPack(int argc, char** argv) {
    Options options = parseOptions(argc, argv, {"-o", "--bundle", "--data"});
    const bool bundle = options.has("--bundle");
    // Needs exactly one module and somewhere to write: -o names the output file, or --bundle the
    // folder. With --bundle, -o is optional and only names the game inside that folder.
    if (options.positional.size() != 1 || (!options.has("-o") && !bundle)) {
        std::cerr << "usage: vexil pack MODULE -o GAME\n       vexil pack MODULE --bundle DIR [-o GAME] [--data DIR] "
                     "[--with-movies]\n";
        return 2;
    }
    auto file = readProgram(options.positional[0]);
    if (!file) return 1;
    // The running executable is itself the runtime that gets copied into the game, so packing
    // needs no separate runtime file.
    auto runtime = readInput("/proc/self/exe");
    if (!runtime) return 1;
    std::span<const uint8_t> module = *moduleBytesOf(*file);
    std::span<const uint8_t> runtimeBytes = *runtime;
    if (auto carried = packedModuleOf(runtimeBytes))  // packing from a packed game: drop its module
        runtimeBytes = runtimeBytes.first(size_t(carried->data() - runtimeBytes.data()));
    if (bundle) {
        // Without -o the game takes the module's file name minus folder and last extension:
        // "build/demo.bin" gives "demo".
        BundleRequest request{
            options.values.at("--bundle"),
            options.has("-o") ? options.values.at("-o") : fs::path(options.positional[0]).stem().string(),
            options.has("--data") ? options.values.at("--data") : "", options.has("--with-movies")};
        return writeBundle(runtimeBytes, module, request) ? 0 : 1;
    }
    std::vector<uint8_t> packed = packModule(runtimeBytes, module);
    // The true marks the result as executable (mode 0755), so the game can be started directly.
    return writeFile(options.values.at("-o"), packed.data(), packed.size(), true) ? 0 : 1;
}

int commandSymbols(int argc, char** argv) {
    Options options = parseOptions(argc, argv, {"-o"});
    const auto& registrations = runtimeGetRuntime().registrations();
    return writeText(options, options.has("--json") ? symbolsAsJson(registrations) : symbolsAsText(registrations));
}

int commandHeader(int argc, char** argv) {
    Options options = parseOptions(argc, argv, {"-o"});
    return writeText(options, symbolsAsCHeader(runtimeGetRuntime().registrations()));
}

// One row of the command table. `run` receives the full argc and argv, with argv[1] the command's
// name, which is why the handlers start reading at index 2. Its result becomes the exit status.
struct Subcommand {
    const char* name;
    int (*run)(int, char**);
    const char* usage;
    const char* help;
};

// Read by main to find a command and its help, and by printUsage, which lists the commands in this
// order. A new subcommand needs only a row here to be dispatched and documented.
const Subcommand kSubcommands[] = {
    {"run", commandRun, "vexil run [--keep-dir] [--cpu=auto|native|emulated] FILE [ARGS...]",
     "Runs a module image, a packed executable or a Windows executable carrying a module.\n"
     "The program starts in the folder of FILE unless --keep-dir is given. Ctrl-C ends it.\n"
     "--cpu (or the setting VEXIL_CPU) picks where program code runs: native on this CPU where\n"
     "the host runs 32-bit code (the default, auto, takes it there), emulated in a sandbox."},
    {"debug", commandDebug, "vexil debug [--keep-dir] [--cpu=auto|native|emulated] FILE [ARGS...]",
     "Runs FILE under a terminal debugger: DebugLog lines go to standard output, every other\n"
     "event (cpu, run, stop, stmt, enter, leave, error:, info:) to standard error; the first,\n"
     "cpu native or cpu emulated, names where program code runs (see vexil run --help for\n"
     "--cpu). The first Ctrl-C stops the program, the second ends it."},
    {"pack", commandPack, "vexil pack MODULE -o GAME | --bundle DIR [-o GAME] [--data DIR] [--with-movies]",
     "Writes a stand-alone executable: this runtime with MODULE appended. With --bundle, writes a\n"
     "folder that runs on Linux systems without the runtime's libraries: the game (named after\n"
     "MODULE unless -o names it), lib/ with every library it needs beyond the C library, GL/EGL\n"
     "and the X11/Wayland client libraries, fonts/, the files of --data DIR beside the game,\n"
     "licences/ and a README listing each bundled library's licences. FFmpeg, which only movies\n"
     "load, is bundled with --with-movies."},
    {"symbols", commandSymbols, "vexil symbols [--json] [-o FILE]",
     "Prints every registered signature in registration order (with --json: as JSON)."},
    {"header", commandHeader, "vexil header [-o FILE]",
     "Writes the C header that declares every runtime symbol by its linker name."},
    {"help", commandHelp, "vexil help [COMMAND | GROUP]",
     "Prints the reference entry of one runtime command, or a group's commands, or (alone) the groups."},
    {"module", commandModule, kModuleUsage, kModuleHelp},
};

// The caller picks the stream: standard output when help was asked for, standard error when the
// command line was wrong.
void printUsage(std::ostream& out) {
    out << "usage: vexil COMMAND [OPTIONS]\n\ncommands:\n";
    for (const Subcommand& subcommand : kSubcommands) out << "  " << subcommand.usage << "\n";
    out << "  vexil --version\n\nvexil COMMAND --help tells more.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before any look at argv: an executable with a module appended is a game, and all
    // its arguments belong to it. `game --help` therefore reaches the program and not the usage
    // text below.
    if (auto module = readPackedModule("/proc/self/exe")) {
        std::error_code unknown;
        // Resolves the link to the executable's real path. The error_code overload doesn't throw;
        // on failure the path is simply empty.
        runtime::setProgramFile(fs::read_symlink("/proc/self/exe", unknown).string());
        std::vector<std::string> arguments(argv, argv + argc);
        return runModule(std::span<const uint8_t>(*module), commandLineFromArguments(arguments), nullptr);
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "vexil " VEXIL_VERSION "\ncpu: " << cpuDescription() << "\n"
                  << "engine: " << guest::emulatorName() << "\n";
        return 0;
    }
    // Asking for help succeeds with 0; giving no command at all prints the same text but exits
    // with 2.
    if (argc < 2 || std::string(argv[1]) == "--help") {
        printUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    for (const Subcommand& subcommand : kSubcommands) {
        if (subcommand.name != std::string(argv[1])) continue;
        // Only --help right after the command is taken here. In `vexil run game --help` it stands
        // later and is passed to the game.
        if (argc > 2 && std::string(argv[2]) == "--help") {
            std::cout << "usage: " << subcommand.usage << "\n\n" << subcommand.help << "\n";
            return 0;
        }
        return subcommand.run(argc, argv);
    }
    std::cerr << "vexil: unknown command " << argv[1] << "\n";
    printUsage(std::cerr);
    return 2;
}
