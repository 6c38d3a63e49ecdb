// Sequences from model files (LoadAnimSeq): the loader path hands over the hierarchy a file
// holds, and its animator's sequences join an existing animator by object name.
#pragma once

#include <memory>
#include <string_view>

namespace vexil::engine3d {

class Entity;
class Object;

// Loads a model file in animation mode, keeping its hierarchy; null when it can't be loaded.
using AnimationFileLoader = std::unique_ptr<Entity> (*)(std::string_view file);
// Installed by the loader path; until then no file loads.
void setAnimationFileLoader(AnimationFileLoader loader);

// -1 without an animator. Else appends the sequences of the file's root animator (see
// Animator::addSequencesByName; nothing for a file that does not load or has none), frees what
// was loaded, and gives the index of the last sequence.
int loadAnimationSequences(Object& object, std::string_view file);

}  // namespace vexil::engine3d
