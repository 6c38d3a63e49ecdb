// A source of 16-bit interleaved PCM frames that can be read in pieces and started over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexil::sys::audio {

class PcmFeed {
public:
    virtual ~PcmFeed() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Fills up to `frames` frames; fewer only at the end.
    virtual size_t read(int16_t* out, size_t frames) = 0;
    // Goes back to the first frame.
    virtual void rewind() = 0;
};

// A whole decoded sound.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

}  // namespace vexil::sys::audio
