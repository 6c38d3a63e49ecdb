/*
 * Reads the inputs, turns a single ELF object straight into a module image or links the inputs
 * first, and writes the result to the -o path. Unreadable or empty inputs are refused before
 * anything is built. The check for unknown names runs on a single object to decide whether the
 * linker is needed, and on the final module to decide whether it may be written. A
 * ModuleBuildError thrown on the way becomes one error line and exit status 1.
 */
#include "cli/ModuleCommand.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/tools/ElfModule.h"
#include "cli/tools/ObjectLinker.h"
#include "host/ImageSource.h"
#include "host/ModuleImage.h"
#include "host/RuntimeHost.h"
#include "host/Signature.h"

namespace vexil {
namespace {

struct ModuleOptions {
    std::vector<std::string> inputs;
    std::string output;
    bool allowUndefined = false;
};

// Starts at 2, past the program and command names. An unknown option, or a -o with nothing after
// it, yields nothing and so leads to the usage text; a lone "-" counts as an input.
std::optional<ModuleOptions> parse(int argc, char** argv) {
    ModuleOptions options;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-o" && i + 1 < argc)
            options.output = argv[++i];
        else if (argument == "--allow-undefined")
            options.allowUndefined = true;
        else if (argument.size() > 1 && argument[0] == '-')
            return std::nullopt;
        else
            options.inputs.push_back(argument);
    }
    if (options.inputs.empty() || options.output.empty()) return std::nullopt;
    return options;
}

void fileError(const std::string& path, const std::string& reason) {
    std::cerr << "vexil: " << path << ": " << reason << "\n";
}

// Names the module's fix-ups refer to that neither the module nor the runtime defines, in order.
std::vector<std::string> unknownNames(const ModuleImage& module) {
    std::set<std::string> known;
    for (const ModuleEntry& symbol : module.symbols) known.insert(symbol.name);
    for (const Registration& registration : runtimeGetRuntime().registrations())
        known.insert(linkerName(registration.text));
    std::vector<std::string> unknown;
    // Inserting into `known` is also the test for duplicates: a name used by five fix-ups is
    // listed once, at its first use, relative fix-ups before absolute ones.
    for (const auto* fixups : {&module.relativeFixups, &module.absoluteFixups})
        for (const ModuleEntry& fixup : *fixups)
            if (known.insert(fixup.name).second) unknown.push_back(fixup.name);
    return unknown;
}

bool isArchive(const std::vector<uint8_t>& bytes) {
    static const std::string magic = "!<arch>\n";
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

bool writeModule(const std::string& path, const ModuleImage& module) {
    std::vector<uint8_t> image = serializeModuleImage(module);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out && std::fwrite(image.data(), 1, image.size(), out) == image.size();
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (out && std::fclose(out) != 0) written = false;
    if (!written) std::perror(("vexil: " + path).c_str());
    return written;
}

}  // namespace

int commandModule(int argc, char** argv) {
    std::optional<ModuleOptions> options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: " << kModuleUsage << "\n";
        return 2;
    }
    std::vector<std::vector<uint8_t>> contents;
    for (const std::string& input : options->inputs) {
        std::string error;
        auto bytes = readWholeFile(input, &error);
        if (!bytes) {
            fileError(input, error);
            return 1;
        }
        if (bytes->empty()) {
            fileError(input, "is empty");
            return 1;
        }
        contents.push_back(std::move(*bytes));
    }

    // One object that needs nothing beyond the runtime is taken as it is; anything else goes
    // through the linker.
    const bool single = contents.size() == 1 && !isArchive(contents[0]);
    // The file that build errors are reported against: the lone object, or the output when several
    // inputs or an archive are combined and no one input can be blamed.
    std::string source = single ? options->inputs[0] : options->output;
    try {
        std::optional<ModuleImage> module;
        if (single) {
            module = moduleFromElfObject(contents[0]);
            // Dropping the image sends a lone object that calls, say, memcpy through the linker
            // below, which can supply it.
            if (!unknownNames(*module).empty()) module.reset();
        }
        if (!module) module = moduleFromElfObject(linkRelocatable(options->inputs));
        std::vector<std::string> unknown = unknownNames(*module);
        for (const std::string& name : unknown)
            std::cerr << "vexil: " << name << " is neither defined by the inputs nor a runtime symbol\n";
        if (!unknown.empty() && libgccArchive().empty())
            std::cerr << "vexil: no 32-bit libgcc.a was found (gcc -m32 -print-libgcc-file-name): install "
                         "gcc-multilib for what gcc calls in 64-bit arithmetic\n";
        // The names were already listed above, so --allow-undefined silences nothing; it only lets
        // the write go ahead.
        if (!unknown.empty() && !options->allowUndefined) {
            std::cerr << "vexil: no module written (--allow-undefined writes one that will not link)\n";
            return 1;
        }
        return writeModule(options->output, *module) ? 0 : 1;
    } catch (const ModuleBuildError& error) {
        fileError(source, error.what());
        return 1;
    }
}

}  // namespace vexil
