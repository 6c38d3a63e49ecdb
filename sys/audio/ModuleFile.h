// Tracker modules (MOD, S3M, XM, IT and the other formats libxmp reads), rendered as 44.1 kHz
// stereo and repeated for as long as they are read.
#pragma once

#include <memory>
#include <string>

#include "sys/audio/PcmFeed.h"

namespace vexil::sys::audio {

// Nothing when the file is not a module libxmp can load.
std::unique_ptr<PcmFeed> openModuleFile(const std::string& path);

}  // namespace vexil::sys::audio
