/*
 * Holds the single shared set of time-outs, built with its defaults at first use.
 */
#include "io/SocketTimeouts.h"

namespace vexil {

SocketTimeouts& socketTimeouts() {
    static SocketTimeouts timeouts;
    return timeouts;
}

}  // namespace vexil
