// Sound files: WAV, AIFF, FLAC and Ogg Vorbis through libsndfile, MPEG audio through libmpg123.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sys/audio/PcmFeed.h"

namespace vexil::sys::audio {

// The file as a feed; nothing when it can't be opened or isn't a sound file.
std::unique_ptr<PcmFeed> openSoundFile(const std::string& path);

// The whole file, mixed down to one channel when `mono`; nothing when the file can't be read,
// holds no frames, or ends before the length its header gives.
std::optional<Pcm> decodeSoundFile(const std::string& path, bool mono);

}  // namespace vexil::sys::audio
