// How the 3D world hears of display changes without graphics/ knowing it: its modules install
// an observer, as the multiplay module's dialog gets its screen from a factory. Graphics,
// Graphics3D and EndGraphics close the display and open another; the graphics module's end
// closes it for good. Before a display closes, every observer drops what it made on it (GL
// objects, canvases, the world's entities) and clears its state; after one opens, observers
// may set themselves up on it.
#pragma once

namespace vexil::graphics {

class GraphicsDriver;

class DisplayObserver {
public:
    virtual ~DisplayObserver() = default;
    virtual void displayOpened(GraphicsDriver&) {}
    // The display is still whole: its canvases, images and GL context are all there.
    virtual void displayClosing(GraphicsDriver&) {}
};

// Observers hear of openings in the order they were added and of closings in the reverse
// order, so one added later (the world's entities) lets go before one it builds on (the scene
// driver). Adding one twice or removing one never added does nothing.
void addDisplayObserver(DisplayObserver& observer);
void removeDisplayObserver(DisplayObserver& observer);

// For the display commands.
void notifyDisplayOpened(GraphicsDriver& display);
void notifyDisplayClosing(GraphicsDriver& display);

}  // namespace vexil::graphics
