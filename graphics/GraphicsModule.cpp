// The graphics module: display, buffer, 2D drawing, font, movie and text console commands. A
// display is open from the module's creation to its destruction.
#include "graphics/GraphicsState.h"
#include "graphics/NetGameDialogScreen.h"
#include "host/RuntimeModule.h"
#include "platform/AppWindow.h"

namespace vexil {
namespace {

class GraphicsModule final : public RuntimeModule {
public:
    const char* name() const override { return "graphics"; }
    bool create() override {
        graphics::GraphicsState& state = graphics::graphicsState();
        state = {};
        AppWindow* window = AppWindow::current();
        if (!window) return false;
        state.drivers = graphics::enumerateDrivers(window->canHaveGl());
        multiplay::setNetGameDialogScreenFactory(graphics::makeNetGameDialogScreen);
        return graphics::openDefaultDisplay();
    }
    // The group's order: display and mode queries, buffers and pixels, drawing (with the slots of
    // fonts and text), then fonts, movies, images and console text in their own links, then the
    // pointer.
    void link(Registrar& r) override {
        graphics::linkDisplayCommands(r);
        graphics::linkBufferCommands(r);
        graphics::linkDrawingCommands(r);
        graphics::linkFontCommands(r);
        graphics::linkMovieCommands(r);
        graphics::linkImageCommands(r);
        graphics::linkConsoleCommands(r);
        graphics::linkPointerCommands(r);
    }
    void destroy() override {
        multiplay::setNetGameDialogScreenFactory({});
        graphics::closeDisplay();
        graphics::graphicsState() = {};
    }
};

}  // namespace

RuntimeModule& graphicsModule() {
    static GraphicsModule module;
    return module;
}

}  // namespace vexil
