/*
 * Keeps one list of display observers and passes openings and closings on to it, forwards for
 * openings and backwards for closings. Each round walks a copy, so an observer added meanwhile is
 * first told in the next round. The pointers are not owned: an observer must be removed before it
 * is destroyed.
 */
#include "graphics/DisplayHooks.h"

#include <algorithm>
#include <vector>

namespace vexil::graphics {
namespace {

// A local static is built on first use, so registration works even during static initialisation
// elsewhere.
std::vector<DisplayObserver*>& observers() {
    static std::vector<DisplayObserver*> list;
    return list;
}

}  // namespace

void addDisplayObserver(DisplayObserver& observer) {
    auto& list = observers();
    if (std::find(list.begin(), list.end(), &observer) == list.end()) list.push_back(&observer);
}

void removeDisplayObserver(DisplayObserver& observer) { std::erase(observers(), &observer); }

// Copies of the list, so an observer may remove itself while it is told.
void notifyDisplayOpened(GraphicsDriver& display) {
    const std::vector<DisplayObserver*> list = observers();
    for (DisplayObserver* observer : list) observer->displayOpened(display);
}

void notifyDisplayClosing(GraphicsDriver& display) {
    const std::vector<DisplayObserver*> list = observers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->displayClosing(display);
}

}  // namespace vexil::graphics
