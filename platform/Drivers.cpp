/*
 * Keeps the two driver factories in function-local statics, which are built empty on first use, so
 * a module can register its factory even during static initialisation; AppWindow checks for an
 * empty factory before calling it.
 */
#include "platform/Drivers.h"

namespace vexil {
namespace {

InputDriverFactory& inputFactory() {
    static InputDriverFactory factory;
    return factory;
}

AudioDriverFactory& audioFactory() {
    static AudioDriverFactory factory;
    return factory;
}

}  // namespace

void setInputDriverFactory(InputDriverFactory factory) { inputFactory() = std::move(factory); }
void setAudioDriverFactory(AudioDriverFactory factory) { audioFactory() = std::move(factory); }
const InputDriverFactory& inputDriverFactory() { return inputFactory(); }
const AudioDriverFactory& audioDriverFactory() { return audioFactory(); }

}  // namespace vexil
