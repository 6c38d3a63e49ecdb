// Where runtime errors are reported while a program runs. The platform installs it (the
// application window); host/ raises errors through it without knowing the platform.
#pragma once

#include <string_view>

namespace vexil {

class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    // Reports a runtime error's text, context included. May end the program (a quiet vxEx).
    virtual void reportError(std::string_view text) = 0;
};

// The sink reports go to; null (the default) drops them.
void installErrorSink(ErrorSink* sink);
ErrorSink* errorSink();

}  // namespace vexil
