// The player's settings for showing a display, read from the environment:
//   VEXIL_FULLSCREEN=switch     full screen changes the screen's mode (the default keeps the
//                               desktop's resolution and scales the picture onto it)
//   VEXIL_SCALE_FILTER=nearest|linear   how a scaled picture is sampled (the default: nearest
//                               for whole multiples of the display's size, linear otherwise)
#pragma once

namespace vexil {

enum class FullScreenKind { Desktop, ModeSwitch };
enum class ScaleFilter { Automatic, Nearest, Linear };

FullScreenKind fullScreenKind();
ScaleFilter scaleFilter();

}  // namespace vexil
