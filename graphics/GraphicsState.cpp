/*
 * Holds the one GraphicsState, built on first use and shared.
 */
#include "graphics/GraphicsState.h"

namespace vexil::graphics {

GraphicsState& graphicsState() {
    static GraphicsState state;
    return state;
}

}  // namespace vexil::graphics
