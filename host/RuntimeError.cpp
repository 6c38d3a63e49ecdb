// Raising runtime errors: the report (with where the program was) through the installed sink,
// then the exception carrying the system's text alone.
#include <atomic>
#include <optional>
#include <string>

#include "host/ErrorSink.h"
#include "host/ProgramLocation.h"
#include "host/VxEx.h"

namespace vexil {
namespace {

std::atomic<ErrorSink*> installedSink{nullptr};

// A sink that ends the program on the report's suspension (stand-alone runs) does not change
// what the exception carries.
[[noreturn]] void raise(std::string_view text, std::optional<uint32_t> handle, bool fault) {
    if (ErrorSink* sink = errorSink()) {
        std::string context = errorContext(handle);
        try {
            sink->reportError(context.empty() ? std::string(text) : std::string(text) + " (" + context + ")");
        } catch (const vxEx&) {
        }
    }
    throw vxEx{std::string(text), fault};
}

}  // namespace

void installErrorSink(ErrorSink* sink) { installedSink.store(sink); }
ErrorSink* errorSink() { return installedSink.load(); }

void runtimeError(std::string_view text) { raise(text, std::nullopt, false); }
void handleError(std::string_view text, uint32_t handle) { raise(text, handle, false); }
void programFault(std::string_view text) { raise(text, std::nullopt, true); }

void endProgram() { throw vxEx{}; }

}  // namespace vexil
