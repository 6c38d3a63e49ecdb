/*
 * Ties a failed load to its cause: the constructor clears the noted reason, the load may note a
 * new one, and failed takes it for the warning.
 */
#include "platform/LoadAttempt.h"

#include "host/Runtime.h"
#include "platform/AppWindow.h"
#include "sys/LoadFailure.h"

namespace vexil {

// Only views are kept, so both texts must outlive the attempt.
LoadAttempt::LoadAttempt(std::string_view command, std::string_view file) : command_(command), file_(file) {
    sys::takeLoadFailure();
}

int32_t LoadAttempt::failed(std::string_view reason) {
    std::string noted = sys::takeLoadFailure();
    loadWarning(command_, file_, "failed: " + (noted.empty() ? std::string(reason) : noted));
    return 0;
}

void loadWarning(std::string_view command, std::string_view file, std::string_view text) {
    AppWindow* window = AppWindow::current();
    if (!window || !runtime::debugMode()) return;
    window->debugLog("warning: " + std::string(command) + "(\"" + std::string(file) + "\") " + std::string(text));
}

}  // namespace vexil
