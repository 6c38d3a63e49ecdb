// Display changes reach observers (the 3D world's modules) in order: closings before the
// display goes, latest observer first; openings after, in the order observers were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/DisplayHooks.h"
#include "graphics/GraphicsState.h"
#include "host/Debugger.h"
#include "host/RuntimeModule.h"
#include "platform/AppWindow.h"

namespace vexil::graphics {
namespace {

struct Recorder final : DisplayObserver {
    std::string name;
    std::vector<std::string>& log;
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void displayOpened(GraphicsDriver& display) override {
        log.push_back(name + " opened " + std::to_string(display.width()));
    }
    void displayClosing(GraphicsDriver& display) override {
        // Everything made on the display is still there to let go of.
        EXPECT_EQ(graphicsState().display.get(), &display);
        log.push_back(name + " closing " + std::to_string(display.width()));
    }
};

TEST(DisplayHooks, GraphicsAndTheModulesEndCloseAndOpenThroughTheObservers) {
    DefaultDebugger debugger;
    auto window = AppWindow::create("", &debugger);
    ASSERT_TRUE(window);
    std::vector<std::string> log;
    Recorder scene("scene", log), world("world", log);
    addDisplayObserver(scene);
    addDisplayObserver(world);
    addDisplayObserver(scene);  // once only
    ASSERT_TRUE(graphicsModule().create());
    openGraphics(64, 48, 32, 2);
    graphicsModule().destroy();
    removeDisplayObserver(scene);
    removeDisplayObserver(world);
    EXPECT_EQ(
        log, (std::vector<std::string>{"scene opened 400", "world opened 400", "world closing 400", "scene closing 400",
                                       "scene opened 64", "world opened 64", "world closing 64", "scene closing 64"}));
}

}  // namespace
}  // namespace vexil::graphics
